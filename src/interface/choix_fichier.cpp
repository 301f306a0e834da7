#include "interface/choix_fichier.h"

namespace choix_fichier {

namespace {

std::filesystem::path avec_extension(const std::filesystem::path& tape,
                                     const std::string& extension) {
    if (extension.empty() || tape.filename().empty() || tape.has_extension()) return tape;
    std::filesystem::path chemin = tape;
    chemin += extension;
    return chemin;
}

}  // namespace

Enregistrement pour_enregistrer(const std::filesystem::path& tape, const std::string& extension,
                                const Existe& existe) {
    std::filesystem::path chemin = avec_extension(tape, extension);
    const bool present = existe(chemin);
    return {std::move(chemin), present};
}

std::filesystem::path pour_ouvrir(const std::filesystem::path& tape, const std::string& extension,
                                  const Existe& existe) {
    if (existe(tape)) return tape;
    std::filesystem::path chemin = avec_extension(tape, extension);
    return existe(chemin) ? chemin : tape;
}

}  // namespace choix_fichier

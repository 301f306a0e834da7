/*
 * Works out the path a file dialog finally acts on, from the typed name, the wanted extension and
 * an existence test passed in by the caller. Saving tests the completed name alone, while opening
 * tries the typed name first and falls back to it.
 */
#include "interface/choix_fichier.h"

namespace choix_fichier {

namespace {

// ".JSON" is ".json".
std::string en_minuscules(std::string texte) {
    for (char& c : texte)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return texte;
}

std::filesystem::path avec_extension(const std::filesystem::path& tape,
                                     const std::string& extension) {
    if (extension.empty() || tape.filename().empty()) return tape;
    // A dot in the name does not make another extension: "equipe 2025.26" is a name.
    if (en_minuscules(tape.extension().string()) == en_minuscules(extension)) return tape;
    std::filesystem::path chemin = tape;
    // Appends instead of replacing: with ".txt", "equipe 2025.26" gives "equipe 2025.26.txt",
    // where replace_extension() would lose ".26".
    chemin += extension;
    return chemin;
}

}  // namespace

Enregistrement pour_enregistrer(const std::filesystem::path& tape, const std::string& extension,
                                const Existe& existe) {
    std::filesystem::path chemin = avec_extension(tape, extension);
    // Tested before the return, which moves chemin away.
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

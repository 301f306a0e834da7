#include "cli/sorties_fichiers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "document/ecriture_atomique.h"
#include "moteur/erreur.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The file a path names, whatever its spelling or links: its device and number when it
// exists, its normal absolute path when it does not yet. Nothing for what is not a file
// (/dev/null, a pipe), which several outputs may share.
std::optional<std::string> identite(const fs::path& chemin) {
    struct stat etat {};
    if (::stat(chemin.c_str(), &etat) == 0) {
        if (!S_ISREG(etat.st_mode)) return std::nullopt;
        return std::to_string(etat.st_dev) + ":" + std::to_string(etat.st_ino);
    }
    std::error_code code;
    const fs::path normal = fs::weakly_canonical(fs::absolute(chemin, code), code);
    return code ? chemin.lexically_normal().string() : normal.string();
}

}  // namespace

void verifier_fichiers_de_sortie(const OptionsResoudre& options) {
    std::vector<std::pair<const char*, const fs::path*>> sorties;
    if (options.texte) sorties.emplace_back("--texte", &*options.texte);
    if (options.csv) sorties.emplace_back("--csv", &*options.csv);
    if (options.pdf) sorties.emplace_back("--pdf", &*options.pdf);
    if (options.xlsx) sorties.emplace_back("--xlsx", &*options.xlsx);
    const std::optional<std::string> document = identite(options.fichier);
    for (std::size_t i = 0; i < sorties.size(); ++i) {
        const auto& [option, chemin] = sorties[i];
        const std::optional<std::string> cible = identite(*chemin);
        if (cible && cible == document)
            throw moteur::Erreur(
                std::string(option) +
                " désigne le fichier de préférences lui-même : " + chemin->string());
        for (std::size_t j = 0; j < i; ++j)
            if (cible && cible == identite(*sorties[j].second))
                throw moteur::Erreur(std::string(sorties[j].first) + " et " + option +
                                     " désignent le même fichier : " + chemin->string());
        document::verifier_ecriture(*chemin);
    }
}

}  // namespace cli

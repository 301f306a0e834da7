#include "document/ecriture_atomique.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "moteur/erreur.h"

namespace document {

namespace {

std::filesystem::path nom_temporaire(const std::filesystem::path& cible) {
    std::random_device alea;
    // Hidden, beside the target, and unique enough that two saves never share it.
    std::string nom(".");
    nom += cible.filename().string();
    nom += '.';
    nom += std::to_string(alea());
    nom += std::to_string(alea());
    nom += ".tmp";
    return cible.parent_path() / nom;
}

}  // namespace

void ecrire_atomiquement(const std::filesystem::path& cible,
                         const std::function<void(std::ostream&)>& ecrire) {
    namespace fs = std::filesystem;
    const fs::path dossier = cible.parent_path();
    std::error_code code;
    if (!dossier.empty() && !fs::exists(dossier, code)) {
        fs::create_directories(dossier, code);
        if (code)
            throw moteur::Erreur("Impossible de créer le dossier " + dossier.string() + " : " +
                                 code.message());
    }
    if (fs::is_directory(cible, code)) throw moteur::Erreur(cible.string() + " est un dossier");

    const fs::path temporaire = nom_temporaire(cible);
    try {
        {
            std::ofstream flux(temporaire, std::ios::binary | std::ios::trunc);
            if (!flux)
                throw moteur::Erreur("Impossible d'écrire dans " + cible.string() + " : " +
                                     std::strerror(errno));
            ecrire(flux);
            flux.flush();
            if (!flux) throw moteur::Erreur("Écriture interrompue dans " + cible.string());
        }
        fs::rename(temporaire, cible, code);
        if (code)
            throw moteur::Erreur("Impossible de remplacer " + cible.string() + " : " +
                                 code.message());
    } catch (...) {
        fs::remove(temporaire, code);
        throw;
    }
}

}  // namespace document

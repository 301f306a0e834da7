#include "document/dossier_application.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "document/ecriture_atomique.h"

namespace document {

namespace {

namespace fs = std::filesystem;

bool existe(const fs::path& chemin) {
    std::error_code code;
    return fs::exists(chemin, code);
}

// Copies the delivered document into the user's data folder through the atomic writer, so that
// an interrupted copy never leaves a truncated document that would be found first next time.
bool copier_document_livre(const fs::path& source, const fs::path& cible) {
    try {
        std::ifstream flux(source, std::ios::binary);
        if (!flux) return false;
        const std::string contenu{std::istreambuf_iterator<char>(flux),
                                  std::istreambuf_iterator<char>()};
        if (flux.bad() || contenu.empty()) return false;
        ecrire_atomiquement(cible, contenu);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

fs::path dossier_application(const fs::path& dossier_executable, const fs::path& dossier_donnees,
                             const fs::path& dossier_partage) {
    if (existe(dossier_executable / DOCUMENT_LIVRE)) return dossier_executable;
    const fs::path document_partage = dossier_partage / DOCUMENT_LIVRE;
    if (!existe(document_partage)) return dossier_executable;
    if (dossier_donnees.empty()) return dossier_partage;

    // A data folder that already holds one of the start-up documents belongs to the user: it is
    // searched as it stands.
    if (existe(dossier_donnees / DOCUMENT_LIVRE) || existe(dossier_donnees / "preferences.json"))
        return dossier_donnees;
    if (copier_document_livre(document_partage, dossier_donnees / DOCUMENT_LIVRE))
        return dossier_donnees;
    return dossier_partage;
}

}  // namespace document

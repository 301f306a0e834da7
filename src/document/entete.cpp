/*
 * Reads each header text independently, so a missing or non-text value empties only its own field,
 * while an empty string counts as present.
 */
#include "document/entete.h"

namespace document {

namespace {

std::optional<std::string> texte(const moteur::Valeur& document, const char* cle) {
    if (auto it = document.find(cle); it != document.end() && it->is_string())
        return it->get<std::string>();
    return std::nullopt;
}

}  // namespace

Entete lire_entete(const moteur::Valeur& document) {
    return {texte(document, "etablissement"), texte(document, "matiere")};
}

}  // namespace document

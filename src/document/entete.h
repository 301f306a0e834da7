#pragma once

#include <optional>
#include <string>

#include "moteur/types.h"

namespace document {

// The header of a loaded document: the school and the subject. A key that is absent, or does
// not hold a text, is empty here, so that the reader keeps what it had.
struct Entete {
    std::optional<std::string> etablissement;
    std::optional<std::string> matiere;
};

Entete lire_entete(const moteur::Valeur& document);

}  // namespace document

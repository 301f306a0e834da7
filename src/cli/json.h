#pragma once

#include <string>

#include "moteur/types.h"

namespace cli {

// A JSON value as compact text, raw UTF-8 (invalid bytes replaced).
std::string valeur_json(const moteur::Valeur& valeur);

// A text as a JSON string token: quoted, escaped, raw UTF-8 (invalid bytes replaced).
std::string texte_json(const std::string& texte);

}  // namespace cli

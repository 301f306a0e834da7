#pragma once

#include <ostream>
#include <string>

#include "moteur/explication.h"

namespace cli {

// The explanation as the JSON value written under "explication": {"causes": [...],
// "assouplissements": [...]}, on one line.
std::string explication_json(const moteur::Explication& explication);

// The explanation in French sentences: "Pourquoi ?" and the causes, then "Pour obtenir des
// solutions, il suffirait de :" and the changes with their numbers of solutions.
void ecrire_explication(std::ostream& sortie, const moteur::Explication& explication);

}  // namespace cli

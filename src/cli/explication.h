#pragma once

#include <ostream>
#include <string>

#include "moteur/explication/explication.h"

namespace cli {

// The explanation as the JSON value written under "explication": {"causes": [...],
// "assouplissements": [...]}, on one line, with "note" when the search for pairs stopped at its
// work limit. A pair's two changes ("changements") are written as single changes, each with
// "nombre_solutions": 0 (alone, none gives a solution).
std::string explication_json(const moteur::Explication& explication);

// The explanation in French sentences: "Pourquoi ?" and the causes, then the changes (single, or
// pairs) with their numbers of solutions, and the note of the work limit.
void ecrire_explication(std::ostream& sortie, const moteur::Explication& explication);

}  // namespace cli

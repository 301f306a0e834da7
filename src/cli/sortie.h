#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "moteur/liste_solutions.h"

namespace cli {

// "{n} solution(s) trouvée(s)", then the first `limite` solutions as tables (one row per
// teacher: counts per level and hours).
void ecrire_texte(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                  std::uint64_t limite, const std::vector<std::string>& niveaux);

// One JSON object {"nombre_solutions": N, "solutions": [...]}: each solution maps every teacher
// (ascending names) to its counts per level (level order). All solutions, or the first `limite`.
// Written solution by solution. `explication`, when given, is the JSON text of the member
// "explication" that follows "solutions".
void ecrire_json(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                 std::optional<std::uint64_t> limite,
                 const std::optional<std::string>& explication = std::nullopt);

}  // namespace cli

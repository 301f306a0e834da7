#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "moteur/liste_solutions.h"

namespace cli {

// "{n} solution(s) trouvée(s)" (out of reach: "nombre exact hors de portée — environ …"), then
// the first `limite` solutions as tables (one row per teacher: counts per level and hours).
// With `critere`, each solution's title gives its value.
void ecrire_texte(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                  std::uint64_t limite, const std::vector<std::string>& niveaux,
                  const std::function<std::optional<std::int64_t>(std::uint64_t)>& critere = {});

// One JSON object {"nombre_solutions": N, "solutions": [...]}: each solution maps every teacher
// (ascending names) to its counts per level (level order). All solutions, or the first `limite`.
// When the count is out of reach, N is null and "estimation_nombre_solutions" follows it.
// Written solution by solution. `membres` (JSON text, each member with its leading comma)
// follows "solutions" in the object.
void ecrire_json(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                 std::optional<std::uint64_t> limite, const std::string& membres = "");

}  // namespace cli

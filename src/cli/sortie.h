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
// With `criteres`, each solution's title gives its values ("critère : 3" for one criterion,
// "critères : 0, 3" for several).
using ValeursCriteres = std::function<std::optional<std::vector<std::int64_t>>(std::uint64_t)>;
void ecrire_texte(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                  std::uint64_t limite, const std::vector<std::string>& niveaux,
                  const ValeursCriteres& criteres = {});

// "3" for one criterion's value, "0, 3" for several.
std::string texte_valeurs(const std::vector<std::int64_t>& valeurs);

// One JSON object {"nombre_solutions": N, "solutions": [...]}: each solution maps every teacher
// (ascending names) to its counts per level (level order). All solutions, or the first `limite`.
// When the count is out of reach, N is null and "estimation_nombre_solutions" follows it.
// Written solution by solution. `membres` (JSON text, each member with its leading comma)
// follows "solutions" in the object.
void ecrire_json(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                 std::optional<std::uint64_t> limite, const std::string& membres = "");

}  // namespace cli

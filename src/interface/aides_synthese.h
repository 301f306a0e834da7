#pragma once

#include <cstdint>
#include <string>

#include "moteur/types.h"
#include "moteur/vue/vue_solutions.h"

class QWidget;

// What helps read the results window's synthesis and order: the legend of the cells' colours,
// the hint about the context menu, and the criterion line of the solution shown.
namespace aides_synthese {

// Whether the user's constraints forbid the level to the teacher (maximum 0, or a fixed 0).
bool interdit(const moteur::ContraintesUtilisateur& contraintes, const std::string& enseignant,
              const std::string& niveau);

// The legend under the table (each colour with an example cell) and the hint line
// "Clic droit sur une case…"; beyond the exact count (`exacte` false), the mark of the cells
// whose values are not all known.
QWidget* creer_legende(bool exacte = true);

// The criteria's values of solution `index` of the sorted view and where it stands among the
// solutions with those values: "Critère : 14 niveaux — 1re des 186 solutions à ce niveau";
// with several criteria, "Critères : écart 2 aux vœux, 14 niveaux — 1re des 3 solutions à ces
// valeurs". Empty in the canonical order or without the solution.
std::string texte_critere(const moteur::VueSolutions& vue, std::uint64_t index);

}  // namespace aides_synthese

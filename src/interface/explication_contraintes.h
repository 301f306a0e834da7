#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interface/dialogues.h"
#include "moteur/entrees_recherche.h"
#include "moteur/explication.h"

class FenetreContraintes;

// What the constraints window adds to a search without solution: why, and the changes that
// would give solutions, one of which the user may apply to the grid.
namespace explication_contraintes {

// The explanation of the empty search with these inputs, or nothing when the engine cannot
// give one (its error is then left unsaid: the plain warning is shown).
std::optional<moteur::Explication> expliquer(const moteur::EntreesRecherche& entrees,
                                             const std::vector<std::string>& enseignants);

// The lines of the "Pourquoi ?" part: the causes, and each change with its number of solutions.
Dialogues::Pourquoi pourquoi(const moteur::Explication& explication);

// How long a field written by a change stays marked.
inline constexpr int DUREE_SURBRILLANCE_MS = 3000;

// Writes the change (both, for a pair) into the grid's fields as the user would type them: the
// hour checks run, and the user sees the change, marked for a few seconds, and may undo it.
void appliquer(FenetreContraintes& fenetre, const moteur::Assouplissement& assouplissement);

}  // namespace explication_contraintes

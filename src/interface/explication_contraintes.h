#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interface/dialogues.h"
#include "moteur/entrees_recherche.h"
#include "moteur/explication.h"

class FenetreContraintes;

// What the constraints window adds to a search without solution: why, and the single changes
// that would give solutions, one of which the user may apply to the grid.
namespace explication_contraintes {

// The explanation of the empty search with these inputs, or nothing when the engine cannot
// give one (its error is then left unsaid: the plain warning is shown). Within `limites`: a
// stop asked for ends it with moteur::Annulation.
std::optional<moteur::Explication> expliquer(const moteur::EntreesRecherche& entrees,
                                             const std::vector<std::string>& enseignants,
                                             const moteur::LimitesComptage& limites = {});

// The lines of the "Pourquoi ?" part: the causes, and each change with its number of solutions.
Dialogues::Pourquoi pourquoi(const moteur::Explication& explication);

// Writes the change into the grid's fields as the user would type it: the hour checks run, and
// the user sees the change and may undo it. The search is left to the user.
void appliquer(FenetreContraintes& fenetre, const moteur::Assouplissement& assouplissement);

}  // namespace explication_contraintes

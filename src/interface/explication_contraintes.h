#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interface/dialogues.h"
#include "moteur/departement/entrees_recherche.h"
#include "moteur/explication/explication.h"

class FenetreContraintes;

// What the constraints window adds to a search without solution: why, and the changes that
// would give solutions, one of which the user may apply to the grid.
namespace explication_contraintes {

// The explanation of an empty search in two steps, so that the second can run off the GUI
// thread: what it reads, copied from the engine state, then the explanation from that alone,
// within `limites` (a stop asked for ends it with moteur::Annulation). Either gives nothing
// when the engine cannot explain (its error is then left unsaid: the plain warning is shown).
std::optional<moteur::EntreeExplication> entree(const moteur::EntreesRecherche& entrees,
                                                const std::vector<std::string>& enseignants);
std::optional<moteur::Explication> expliquer(const moteur::EntreeExplication& entree,
                                             const moteur::LimitesComptage& limites = {});

// The lines of the "Pourquoi ?" part: the causes, and each change with its number of solutions.
Dialogues::Pourquoi pourquoi(const moteur::Explication& explication);

// How long a field written by a change stays marked.
inline constexpr int DUREE_SURBRILLANCE_MS = 3000;

// Writes the change (both, for a pair) into the grid's fields as the user would type them: the
// hour checks run, and the user sees the change, marked for a few seconds, and may undo it.
void appliquer(FenetreContraintes& fenetre, const moteur::Assouplissement& assouplissement);

}  // namespace explication_contraintes

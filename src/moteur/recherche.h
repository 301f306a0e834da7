#pragma once

#include <optional>
#include <string>
#include <vector>

#include "moteur/generateur_affectations.h"
#include "moteur/liste_solutions.h"
#include "moteur/table_solutions.h"
#include "moteur/types.h"

namespace moteur {

// The work a search may take: generating the teachers' assignments, then counting (a search
// started by the user's limits by default).
struct LimitesRecherche {
    LimitesGeneration generation;
    LimitesComptage comptage = LimitesComptage::avec_budget();
};

// Every distinct distribution of the levels' groups among the teachers of the list
// (`enseignants` of the engine state when omitted): each teacher gets one admissible assignment
// (levels' limits, service, the user's maxima and exact counts, level limits, blocks, wished
// level) and every level's groups are covered exactly.
//
// The list's size is the exact number of solutions; solution i is the i-th in ascending order
// of the canonical key. Each solution holds every teacher of the list in ascending name order,
// each with every level of `niveaux` in order. The list owns all it needs: it stays valid when
// the engine state changes afterwards.
//
// Errors (Erreur): a missing input entry is reported, as its name between single quotes, when
// the depth-first search would need it (an entry that the search would never reach, because no
// distribution gets that far, goes unnoticed and the result is empty); a value of the wrong
// kind in the engine state is reported whatever the search would reach; so are a teacher
// listed twice, a level name held twice, and a negative value (a level's hours, groups or
// maximum per teacher, the global limit, a teacher's HP or HSA); so is work beyond `limites`.
//
// `limites.comptage`: the work the count may take; by default, beyond about a second of work
// the solutions come from a depth-first search with an estimate of their number.
ListeSolutions rechercher_solutions(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const LimitesRecherche& limites = {});

}  // namespace moteur

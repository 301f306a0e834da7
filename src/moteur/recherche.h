#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/affectations/generateur_affectations.h"
#include "moteur/liste_solutions.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/types.h"

namespace moteur {

// The work a search may take: generating the teachers' assignments, then counting (a search
// started by the user's limits by default).
struct LimitesRecherche {
    LimitesRecherche() = default;
    // The default generation with these limits of the count.
    LimitesRecherche(LimitesComptage c) : comptage(std::move(c)) {}  // NOLINT: implicit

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
// the solutions come from a depth-first search with an estimate of their number. Once asked to
// stop (limites.comptage.arret), the count ends with Annulation.
ListeSolutions rechercher_solutions(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const LimitesRecherche& limites = {});

// The search in two steps, so that the count can run away from the engine state (on another
// thread): rechercher_solutions is compter_solutions of donnees_recherche.
//
// The first reads the engine state and lists each teacher's admissible assignments, raising
// as rechercher_solutions does; nothing when the search is empty without a count. Quick next
// to the count.
std::optional<DonneesSolutions> donnees_recherche(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const LimitesGeneration& generation = {});

// The second counts the solutions of that data alone (an empty list for nothing), within
// `limites`; the list keeps the data, for pins, the synthesis and sorting.
ListeSolutions compter_solutions(std::optional<DonneesSolutions> donnees,
                                 LimitesComptage limites = LimitesComptage::avec_budget());

}  // namespace moteur

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/types.h"

namespace moteur {

// Where a kept distribution stands against a search.
struct EtatRepartition {
    // Its rank among all the search's solutions in canonical order, from 1, when it is one.
    std::optional<Nombre> rang;
    // Otherwise the first constraint it breaks, as a French sentence, and the teacher and the
    // level it names when it names them.
    std::string raison;
    std::optional<std::string> enseignant;
    std::optional<std::string> niveau;
    // Beyond the exact count (ListeSolutions::exacte() false), a distribution that breaks no
    // constraint is a solution whose rank cannot be known: `rang` stays empty and `raison`
    // says why.
    bool sans_rang = false;

    bool valide() const { return rang.has_value() || sans_rang; }
};

// Checks a distribution against the solutions `toutes` of a search run with these inputs over
// the current engine state (the same arguments as rechercher_solutions). A solution of the
// search gets its rank, read from the search's count tables (beyond the exact count, none:
// EtatRepartition::sans_rang). Anything else gets the first
// constraint it breaks, looked for in this order: the team (a teacher of the search without
// groups, a teacher that is no longer in it), a level that no longer exists, then teacher by
// teacher in list order: each level's maximum, fixed count and limit per teacher, the number
// of levels, the hours against the service, the split into blocks, the wished level; last the
// groups of each level against those to cover.
//
// Raises Erreur as the search does for a missing input entry or a value of the wrong kind in
// the engine state.
EtatRepartition verifier_repartition(
    const Solution& repartition, const ListeSolutions& toutes,
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt);

}  // namespace moteur

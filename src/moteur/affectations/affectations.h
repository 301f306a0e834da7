#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moteur/types.h"

namespace moteur {

// The total numbers of groups the teacher can have at all, from the levels' limits and the
// teacher's service alone (ascending, distinct): 4 and 5 for a teacher without record.
std::vector<std::int64_t> get_nb_groupes_possibles(const std::string& nom);

// Visits the teacher's admissible assignments with exactly `nb_groupes_total` groups, one at a
// time, in generation order: allowed levels sorted by hours (most first) vary slowest, counts
// run upwards from 0. Each assignment holds the allowed levels in that order, then the other
// levels with 0. Stops when the visitor returns false.
//
// A teacher absent from `contraintes_utilisateur`, or a level of `niveaux` absent from the
// teacher's constraints, raises Erreur with that name between single quotes.
void parcourir_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max,
    const std::function<bool(const AffectationEnseignant&)>& visiteur);

// The same assignments, gathered in a list.
std::vector<AffectationEnseignant> generer_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max = std::nullopt);

}  // namespace moteur

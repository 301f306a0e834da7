#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/types.h"

namespace moteur {

// Weekly hours of an assignment: the sum over `niveaux`, in order, of hours per group times
// the count (0 when absent). Names that are not levels do not count.
double total_heures(const AffectationEnseignant& grp);

// How many entries of the assignment have a count greater than 0.
std::int64_t nb_niveaux_utilises(const AffectationEnseignant& grp);

// Whether the hours fit the teacher's service, compared exactly: equal to HP when HSA is 0,
// otherwise between HP and HP + HSA. True for a teacher without a record.
bool verifier_horaire(const std::string& nom, const AffectationEnseignant& grp);

// The same comparison on given hours, for callers that already hold them.
bool horaire_respecte(std::pair<double, double> horaire, double total);

// The canonical key of a solution for a teacher list (`enseignants` when omitted).
CleSolution solution_to_tuple(
    const Solution& sol,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt);

}  // namespace moteur

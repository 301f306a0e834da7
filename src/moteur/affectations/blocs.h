#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "moteur/types.h"

namespace moteur {

// The groups of one level in an assignment: hours of one group and how many groups.
struct GroupesNiveau {
    double heures = 0.0;
    std::int64_t nombre = 0;
};

// Whether the assignment's groups can be shared out between the teacher's blocks: each block
// receives whole groups whose hours come within 0.01 h of its target. True without blocks.
// Reads the levels' hours from the engine state.
bool verifier_contrainte_blocs_rapide(const AffectationEnseignant& d,
                                      const std::optional<std::vector<double>>& contrainte_blocs);

// The same check on the groups already read: one entry per level with groups, in the
// assignment's own entry order (that order fixes how the total of the groups is summed).
bool blocs_compatibles(const std::vector<GroupesNiveau>& groupes, const std::vector<double>& blocs);

}  // namespace moteur

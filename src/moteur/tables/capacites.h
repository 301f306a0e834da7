#pragma once

#include <cstdint>
#include <vector>

#include "moteur/tables/table_solutions.h"

namespace moteur {

// Whole weights per level for a bound on the hours a group of teachers can take: the hours of
// one group in hundredths. Any weights give a sound bound (each teacher's least and greatest
// weighted sum over its own assignments); hours make it tight, since a teacher's assignments
// lie in a narrow band of hours while their numbers of groups vary. All zero when the hours
// are unknown or out of range.
std::vector<std::int64_t> poids_heures(const DonneesSolutions& d);

std::int64_t somme_ponderee(const std::vector<std::int64_t>& poids,
                            const std::vector<std::int64_t>& v);

// What a group of teachers can take together, per level, in all and in weighted sum (hours):
// a remainder outside these bounds has no completion by them.
struct Capacite {
    std::vector<std::int64_t> min, max;
    std::int64_t min_total = 0, max_total = 0;
    std::int64_t min_pondere = 0, max_pondere = 0;

    bool contient(const std::vector<std::int64_t>& v, const std::vector<std::int64_t>& poids) const;
};

// depuis[j]: what the teachers from depth j on can take (j = 0 … number of teachers; nothing
// from the last on). Every teacher has at least one assignment.
std::vector<Capacite> capacites_depuis(const DonneesSolutions& d,
                                       const std::vector<std::int64_t>& poids);

}  // namespace moteur

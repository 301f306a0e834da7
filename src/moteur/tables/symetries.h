#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "moteur/tables/vecteur_couts.h"

// Levels that the teachers from some depth on treat alike. When swapping two levels maps each
// of these teachers' assignments onto another of its assignments (of the same cost, when costs
// are given), the number of ways they cover a remainder does not change when the two counts
// of the remainder are swapped. So the tables store each remainder in a canonical form, the
// counts of each class of such levels sorted: departments of many similar levels have far
// fewer states.
namespace moteur::tables {

// A class of levels (indices, ascending), at least two.
using Classe = std::vector<std::size_t>;
using Classes = std::vector<Classe>;

struct Symetries {
    // par_couche[j]: the classes of the teachers from j on, j = 0 … number of teachers - 1.
    // They only grow with j.
    std::vector<Classes> par_couche;
    // The classes of every teacher whose levels also have the same groups to cover: swapping
    // two of them maps the whole set of solutions onto itself.
    Classes globales;
};

// `affectations[j]`: teacher j's assignments, sorted, without repeats. Levels of different
// hours are never in one class (the tables' bound on hours weighs each level by its hours).
// `couts[j][a]`: when given, the cost of each assignment, which a swap must keep too.
Symetries trouver_symetries(const std::vector<std::vector<std::vector<std::int64_t>>>& affectations,
                            const std::vector<double>& heures,
                            const std::vector<std::int64_t>& effectifs,
                            const std::vector<std::vector<VecteurCouts>>* couts = nullptr);

// The classes common to two symmetries of the same department, layer by layer: the levels
// that are in one class in both.
Classes intersection(const Classes& a, const Classes& b, std::size_t nb_niveaux);

}  // namespace moteur::tables

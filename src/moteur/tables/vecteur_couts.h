#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace moteur {

// The most criteria an order combines.
inline constexpr std::size_t NB_CRITERES_MAX = 3;

// The costs of the criteria of an order, compared lexicographically (the first criterion
// first); the criteria an order does not use stay 0, so that they never decide. Lexicographic
// order is compatible with addition: the least cost of a sum is the sum of least costs, which
// is what the least-cost tables and the best-first walk rely on.
using VecteurCouts = std::array<std::int64_t, NB_CRITERES_MAX>;

inline constexpr VecteurCouts COUTS_NULS{};
inline constexpr VecteurCouts COUTS_INFINIS{std::numeric_limits<std::int64_t>::max(),
                                            std::numeric_limits<std::int64_t>::max(),
                                            std::numeric_limits<std::int64_t>::max()};

inline VecteurCouts operator+(const VecteurCouts& a, const VecteurCouts& b) {
    VecteurCouts somme;
    for (std::size_t c = 0; c < NB_CRITERES_MAX; ++c) somme[c] = a[c] + b[c];
    return somme;
}

// What each level brings to the costs: `parts[j][n][g]`, per criterion, the part of teacher j's
// cost that g groups of level n make, such that the parts of an assignment's levels add up to at
// most its cost. The criteria that weigh each level on its own give them exactly, the others 0;
// empty when no criterion tells anything level by level.
using PartsNiveaux = std::vector<std::vector<std::vector<VecteurCouts>>>;

// The first `nombre` costs, as the view gives them out.
inline std::vector<std::int64_t> premiers_couts(const VecteurCouts& v, std::size_t nombre) {
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(nombre)};
}

}  // namespace moteur

/*
 * Turns a JSON object of group counts by level into a table, dropping each member whose value is
 * not a whole number within bounds.
 */
#include "document/voeux.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace document {

namespace {

// Wishes are numbers of groups: far below this bound, which keeps every cost from overflowing.
constexpr std::int64_t GROUPES_MAX = 1'000'000;

// The unsigned case comes first and compares before converting, so a value above the signed range
// cannot wrap to a negative one.
std::optional<std::int64_t> groupes_souhaites(const moteur::Valeur& valeur) {
    if (valeur.is_number_unsigned()) {
        const auto v = valeur.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(GROUPES_MAX)) return static_cast<std::int64_t>(v);
    } else if (valeur.is_number_integer()) {
        const auto v = valeur.get<std::int64_t>();
        if (v >= 0 && v <= GROUPES_MAX) return v;
    } else if (valeur.is_number_float()) {
        const double v = valeur.get<double>();
        // NaN fails these comparisons, and the bound is checked before the cast so that it cannot
        // overflow. 3.0 gives 3, while 2.5 gives nothing.
        if (v >= 0.0 && v <= static_cast<double>(GROUPES_MAX) && std::floor(v) == v)
            return static_cast<std::int64_t>(v);
    }
    return std::nullopt;
}

}  // namespace

moteur::VoeuxEnseignant lire_voeux(const moteur::Valeur& valeur) {
    moteur::VoeuxEnseignant voeux;
    if (!valeur.is_object()) return voeux;
    for (const auto& [niveau, groupes] : valeur.items())
        if (const auto g = groupes_souhaites(groupes)) voeux[niveau] = *g;
    return voeux;
}

}  // namespace document

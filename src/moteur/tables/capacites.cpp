/*
 * Computes, from the last teacher back to the first, running bounds on what the remaining teachers
 * can take, then tests a remainder against them. The weights from poids_heures feed both
 * capacites_depuis and contient, and both calls need the same vector for the weighted bounds to
 * mean anything.
 */
#include "moteur/tables/capacites.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace moteur {

std::vector<std::int64_t> poids_heures(const DonneesSolutions& d) {
    std::vector<std::int64_t> poids(d.niveaux.size(), 0);
    if (d.heures.size() != d.niveaux.size()) return poids;
    // The negated test also rejects NaN, which fails both comparisons; one bad value leaves all
    // weights at zero.
    for (double h : d.heures)
        if (!(h >= -1000 && h <= 1000)) return poids;
    for (std::size_t n = 0; n < poids.size(); ++n) poids[n] = std::llround(d.heures[n] * 100);
    return poids;
}

std::int64_t somme_ponderee(const std::vector<std::int64_t>& poids,
                            const std::vector<std::int64_t>& v) {
    std::int64_t somme = 0;
    for (std::size_t n = 0; n < v.size() && n < poids.size(); ++n) somme += poids[n] * v[n];
    return somme;
}

bool Capacite::contient(const std::vector<std::int64_t>& v,
                        const std::vector<std::int64_t>& poids) const {
    std::int64_t total = 0;
    for (std::size_t n = 0; n < v.size(); ++n) {
        if (v[n] < min[n] || v[n] > max[n]) return false;
        total += v[n];
    }
    // Levels can pass one by one yet fail together: with assignments (2,0) and (0,2), one teacher
    // passes (2,2) per level, but max_total is 2.
    if (total < min_total || total > max_total) return false;
    const std::int64_t pondere = somme_ponderee(poids, v);
    return min_pondere <= pondere && pondere <= max_pondere;
}

std::vector<Capacite> capacites_depuis(const DonneesSolutions& d,
                                       const std::vector<std::int64_t>& poids) {
    constexpr std::int64_t PLUS = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t MOINS = std::numeric_limits<std::int64_t>::min();
    const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
    std::vector<Capacite> depuis(
        k + 1, Capacite{std::vector<std::int64_t>(l, 0), std::vector<std::int64_t>(l, 0)});
    // Goes backwards because each entry extends the one after it; depuis[k] stays all zero.
    for (std::size_t j = k; j-- > 0;) {
        Capacite& c = depuis[j];
        c = depuis[j + 1];
        for (std::size_t n = 0; n < l; ++n) {
            std::int64_t petit = PLUS, grand = 0;
            for (const auto& a : d.affectations[j]) {
                petit = std::min(petit, a[n]);
                grand = std::max(grand, a[n]);
            }
            c.min[n] += petit;
            c.max[n] += grand;
        }
        // The weighted maximum starts at the lowest value, not 0, since negative hours give
        // negative weights.
        std::int64_t petit_total = PLUS, grand_total = 0, petit_pondere = PLUS,
                     grand_pondere = MOINS;
        for (const auto& a : d.affectations[j]) {
            std::int64_t somme = 0;
            for (std::int64_t x : a) somme += x;
            petit_total = std::min(petit_total, somme);
            grand_total = std::max(grand_total, somme);
            const std::int64_t pondere = somme_ponderee(poids, a);
            petit_pondere = std::min(petit_pondere, pondere);
            grand_pondere = std::max(grand_pondere, pondere);
        }
        // Teachers choose independently, so extremes add: totals of 3 to 5 and 2 to 4 give 5 to 9.
        c.min_total += petit_total;
        c.max_total += grand_total;
        c.min_pondere += petit_pondere;
        c.max_pondere += grand_pondere;
    }
    return depuis;
}

}  // namespace moteur

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "moteur/tables/symetries.h"

// A remainder stored in canonical form under some classes of levels stands for every remainder
// that permutes the counts of each class. Under finer classes (a partition of each class into
// smaller ones, as when costs tell levels apart), it stands for several canonical forms: these
// are found here without going down the teachers again.
namespace moteur::tables {

// Calls f(forme) for each remainder in canonical form under `fines` (largest first in each of
// its classes, see canonique) that permutes the counts of `c` within the classes of
// `grossieres`, once each. Every class of `fines` lies within one of `grossieres`; `c` is
// canonical under `grossieres`.
template <typename Ops, typename F>
void pour_chaque_forme_fine(const Ops& ops, const Classes& grossieres, const Classes& fines,
                            const typename Ops::Cle& c, F&& f) {
    using Cle = typename Ops::Cle;
    // Each coarse class, cut into the fine classes within it and the levels in none: the
    // counts of the coarse class are shared out among these parts, sorted within each part.
    struct Partage {
        std::vector<std::vector<std::size_t>> parts;
        std::vector<std::int64_t> valeurs;       // the distinct counts, largest first
        std::vector<std::size_t> multiplicites;  // how many levels hold each
    };
    std::vector<Partage> partages;
    for (const Classe& classe : grossieres) {
        Partage& p = partages.emplace_back();
        for (const Classe& fine : fines)
            if (std::find(classe.begin(), classe.end(), fine.front()) != classe.end())
                p.parts.push_back(fine);
        for (const std::size_t n : classe) {
            const bool dans_une_fine =
                std::any_of(fines.begin(), fines.end(), [&](const Classe& fine) {
                    return std::find(fine.begin(), fine.end(), n) != fine.end();
                });
            if (!dans_une_fine) p.parts.push_back({n});
        }
        for (const std::size_t n : classe) {
            const std::int64_t v = ops.valeur(c, n);
            if (p.valeurs.empty() || p.valeurs.back() != v) {
                p.valeurs.push_back(v);
                p.multiplicites.push_back(0);
            }
            ++p.multiplicites.back();
        }
    }
    Cle forme = c;
    // Part `i` of coarse class `g` takes `reste` more counts, the next at most the `x`-th
    // distinct one (so that each part is filled largest first, and each sharing comes once).
    std::function<void(std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)> partager =
        [&](std::size_t g, std::size_t i, std::size_t place, std::size_t x, std::size_t reste) {
            if (g == partages.size()) {
                f(forme);
                return;
            }
            Partage& p = partages[g];
            if (i == p.parts.size()) {
                partager(g + 1, 0, 0, 0,
                         g + 1 < partages.size() ? partages[g + 1].parts[0].size() : 0);
                return;
            }
            if (reste == 0) {
                const std::size_t suivante = i + 1;
                partager(g, suivante, 0, 0,
                         suivante < p.parts.size() ? p.parts[suivante].size() : 0);
                return;
            }
            for (std::size_t y = x; y < p.valeurs.size(); ++y) {
                if (p.multiplicites[y] == 0) continue;
                --p.multiplicites[y];
                ops.ecrire(forme, p.parts[i][place], p.valeurs[y]);
                partager(g, i, place + 1, y, reste - 1);
                ++p.multiplicites[y];
            }
        };
    partager(0, 0, 0, 0, partages.empty() ? 0 : partages[0].parts[0].size());
}

}  // namespace moteur::tables

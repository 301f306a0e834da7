#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "moteur/tables/symetries.h"
#include "moteur/tables/vecteur_couts.h"

// A lower bound of the least cost of the rest from a remainder, level by level: the criteria
// that weigh each level on its own (wishes, a reference, levels taught) cost at least, on a
// level, the least that the remaining teachers can pay to cover its remainder there, each
// within the counts its assignments take on it. The best-first search of the states of the
// first solutions in order (region_couts.h) goes much straighter with it than with each
// teacher's least cost alone, which does not see the remainder.
namespace moteur::tables {

class BorneNiveaux {
  public:
    // Beyond these, no bound (the orders stay exact, only found more slowly): the entries of
    // the bound's tables, and the sums tried to fill them. Tens of teachers over a dozen levels
    // of tens of groups need a few thousand entries; a document may ask for millions of groups.
    static constexpr std::size_t ENTREES_MAX = std::size_t{1} << 20;
    static constexpr std::size_t ESSAIS_MAX = std::size_t{1} << 26;

    // Whether the tables of `enseignants` teachers over levels of `effectifs` groups would pass
    // ENTREES_MAX.
    static bool trop_grande(std::size_t enseignants, const std::vector<std::int64_t>& effectifs) {
        return taille_niveau(effectifs) >
               ENTREES_MAX / std::max<std::size_t>(1, (enseignants + 1) * effectifs.size());
    }

    // No bound: every remainder gives COUTS_NULS.
    BorneNiveaux() = default;

    // `affectations[j]`: teacher j's assignments (counts per level); `effectifs`: the groups
    // of each level; `parts`: see PartsNiveaux (empty: no bound); `classes[j]`: the levels
    // that the remainders of layer j hold in canonical form, whose bounds are made equal so
    // that the bound of a state does not depend on the form it is written in.
    BorneNiveaux(const std::vector<std::vector<std::vector<std::int64_t>>>& affectations,
                 const std::vector<std::int64_t>& effectifs, const std::vector<Classes>& classes,
                 const PartsNiveaux& parts) {
        const std::size_t k = affectations.size(), l = effectifs.size();
        if (parts.size() != k) return;
        if (trop_grande(k, effectifs)) return;
        const std::size_t taille = taille_niveau(effectifs);
        // Teacher j's counts on level n in some assignment, each tried against every remainder.
        std::vector<std::vector<std::vector<std::size_t>>> prises(
            k, std::vector<std::vector<std::size_t>>(l));
        std::size_t essais = 0;
        for (std::size_t j = 0; j < k; ++j)
            for (std::size_t n = 0; n < l; ++n) {
                std::vector<bool> pris(taille, false);
                for (const auto& a : affectations[j]) pris[static_cast<std::size_t>(a[n])] = true;
                for (std::size_t g = 0; g < taille; ++g)
                    if (pris[g]) prises[j][n].push_back(g);
                essais += prises[j][n].size() * taille;
            }
        if (essais > ESSAIS_MAX) return;
        minima_.assign(k + 1, std::vector<std::vector<VecteurCouts>>(
                                  l, std::vector<VecteurCouts>(taille, COUTS_INFINIS)));
        for (std::size_t n = 0; n < l; ++n) minima_[k][n][0] = COUTS_NULS;
        for (std::size_t j = k; j-- > 0;) {
            for (std::size_t n = 0; n < l; ++n) {
                const auto& suite = minima_[j + 1][n];
                auto& ici = minima_[j][n];
                for (std::size_t v = 0; v < taille; ++v)
                    for (const std::size_t g : prises[j][n]) {
                        if (g > v) break;
                        if (suite[v - g] == COUTS_INFINIS) continue;
                        // Costs are never negative: a part not given bounds them by 0.
                        const VecteurCouts part = n < parts[j].size() && g < parts[j][n].size()
                                                      ? parts[j][n][g]
                                                      : COUTS_NULS;
                        const VecteurCouts c = part + suite[v - g];
                        for (std::size_t x = 0; x < NB_CRITERES_MAX; ++x)
                            ici[v][x] = std::min(ici[v][x], c[x]);
                    }
            }
            if (j < classes.size())
                for (const Classe& classe : classes[j]) egaliser(minima_[j], classe);
        }
    }

    bool vide() const { return minima_.empty(); }

    // The bound at layer j of the remainder whose level n holds valeur(n); COUTS_INFINIS when
    // some level's remainder is beyond what the teachers from j on can take on it.
    template <typename Valeur>
    VecteurCouts borne(std::size_t j, Valeur&& valeur) const {
        if (minima_.empty()) return COUTS_NULS;
        VecteurCouts somme = COUTS_NULS;
        const auto& couche = minima_[j];
        for (std::size_t n = 0; n < couche.size(); ++n) {
            const auto v = static_cast<std::size_t>(valeur(n));
            if (v >= couche[n].size() || couche[n][v] == COUTS_INFINIS) return COUTS_INFINIS;
            somme = somme + couche[n][v];
        }
        return somme;
    }

  private:
    // The remainders a level's table has room for. A level of a class may hold in canonical
    // form a remainder of another of its levels, more than its own groups: every level has
    // room for the largest.
    static std::size_t taille_niveau(const std::vector<std::int64_t>& effectifs) {
        std::size_t taille = 1;
        for (const std::int64_t e : effectifs)
            taille = std::max(taille, static_cast<std::size_t>(e) + 1);
        return taille;
    }

    // Each level of `classe` takes the least of their bounds: still a bound for each, and the
    // same whichever of them holds which remainder.
    static void egaliser(std::vector<std::vector<VecteurCouts>>& couche, const Classe& classe) {
        if (classe.size() < 2) return;
        for (std::size_t v = 0; v < couche[classe[0]].size(); ++v) {
            VecteurCouts moindre = couche[classe[0]][v];
            for (const std::size_t n : classe)
                for (std::size_t x = 0; x < NB_CRITERES_MAX; ++x)
                    moindre[x] = std::min(moindre[x], couche[n][v][x]);
            for (const std::size_t n : classe) couche[n][v] = moindre;
        }
    }

    // minima_[j][n][v]: per criterion, the least the teachers from j on pay on level n to
    // take v of its groups.
    std::vector<std::vector<std::vector<VecteurCouts>>> minima_;
};

}  // namespace moteur::tables

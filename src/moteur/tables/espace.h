#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "moteur/tables/capacites.h"
#include "moteur/tables/cles.h"
#include "moteur/tables/symetries.h"
#include "moteur/tables/table_solutions.h"

// The states of the layered tables of one department: the groups still to cover per level when
// the teachers before some depth have taken theirs. Layer j holds the remainders that the
// teachers from j on are to cover, in canonical form (see symetries.h), and only those within
// what these teachers can take together. The teachers are those of the data, in its order (the
// canonical order of the solutions).
namespace moteur::tables {

// Counts per level in canonical form under `classes`: those of each class sorted, largest
// first, as the tables store remainders.
inline std::vector<std::int64_t> canonique(const Classes& classes, std::vector<std::int64_t> v) {
    for (const Classe& classe : classes) {
        std::vector<std::int64_t> valeurs;
        for (const std::size_t n : classe) valeurs.push_back(v[n]);
        std::sort(valeurs.begin(), valeurs.end(), std::greater<>());
        for (std::size_t i = 0; i < classe.size(); ++i) v[classe[i]] = valeurs[i];
    }
    return v;
}

// What the teachers from some depth on can take together, packed: a remainder outside these
// bounds has no completion by them.
template <typename Ops>
struct Reserve {
    using Cle = typename Ops::Cle;
    Cle min, max;
    std::int64_t min_total = 0, max_total = 0, min_pondere = 0, max_pondere = 0;
    bool jamais = false;
};

template <typename Ops>
class Espace {
  public:
    using Cle = typename Ops::Cle;

    // `d` normalised: each teacher's assignments sorted, without repeats, none beyond a
    // level's groups, none empty. `classes[j]` for j = 0 … k - 1 (see Symetries::par_couche);
    // `disposition` has room for every count of a class in each of its levels.
    Espace(const DonneesSolutions& d, std::vector<Classes> classes, const Disposition& disposition)
        : ops_(disposition),
          classes_(std::move(classes)),
          l_(d.effectifs.size()),
          k_(d.enseignants.size()) {
        depart_ = ops_.emballer(d.effectifs);
        rang_.resize(l_);
        for (std::size_t p = 0; p < l_; ++p) rang_[ops_.disposition.ordre[p]] = p;
        poids_ = poids_heures(d);
        preparer_classes();
        preparer_affectations(d);
        preparer_groupes(d);
        preparer_reserves(d);
    }

    const Ops& ops() const { return ops_; }
    std::size_t nb_enseignants() const { return k_; }
    std::size_t nb_niveaux() const { return l_; }
    const Cle& depart() const { return depart_; }
    const std::vector<Classes>& classes() const { return classes_; }
    const Cle& code(std::size_t j, std::size_t a) const { return codes_[j][a]; }
    std::size_t nb_affectations(std::size_t j) const { return codes_[j].size(); }

    // The canonical form of a remainder of layer j (j = k: the remainder itself).
    Cle canonique(std::size_t j, Cle r) const { return j >= k_ ? r : canonique(pretes_[j], r); }
    // The same written in place: the loops of the least-cost tables, a look-up per child, run
    // faster with it, those of the count slower (both measured).
    [[gnu::always_inline]] Cle canonique_en_ligne(std::size_t j, Cle r) const {
        if (j >= k_) return r;
        if constexpr (std::is_same_v<Ops, OpsMot>) {
            for (const ClasseEmballee& c : pretes_[j].emballees) trier_emballee_en_ligne(r, c);
        } else {
            for (const Classe& classe : pretes_[j].classes) trier(r, classe);
        }
        return r;
    }

    // Whether a remainder of `total` groups and weighted sum `pondere` is within the sums of
    // bounds `b`.
    static bool dans_les_sommes(const Reserve<Ops>& b, std::int64_t total, std::int64_t pondere) {
        return !b.jamais && b.min_total <= total && total <= b.max_total &&
               b.min_pondere <= pondere && pondere <= b.max_pondere;
    }

    // Whether the teachers from j on can take exactly `r` as far as their bounds tell.
    bool contient(std::size_t j, const Cle& r) const {
        const std::pair<std::int64_t, std::int64_t> somme = sommes(r);
        const std::int64_t total = somme.first, pondere = somme.second;
        return contient(j, r, total, pondere);
    }
    // The same, given the total and the weighted sum of `r`.
    bool contient(std::size_t j, const Cle& r, std::int64_t total, std::int64_t pondere) const {
        const Reserve<Ops>& b = reserves_[j];
        return dans_les_sommes(b, total, pondere) && ops_.au_plus(b.min, r) &&
               ops_.au_plus(r, b.max);
    }

    // Calls f(a, r - a) for each assignment a of teacher j whose remainder the teachers after
    // j can take as far as their bounds tell (a child of `r` in layer j + 1), in no set order.
    // Only the assignments of the hours that leave the rest within its hours are tried, and
    // among them, runs that cannot fit or leave a level outside the bounds of the rest are
    // skipped whole. Returns the steps taken.
    template <typename F>
    std::uint64_t pour_chaque_enfant(std::size_t j, const Cle& r, F&& f) const {
        const std::pair<std::int64_t, std::int64_t> somme = sommes(r);
        const std::int64_t total = somme.first, pondere = somme.second;
        const Reserve<Ops>& reste = reserves_[j + 1];
        if (reste.jamais) return 1;
        const ParHeures& h = par_heures_[j];
        const auto premiere =
            std::lower_bound(h.tranches.begin(), h.tranches.end(), pondere - reste.max_pondere,
                             [](const Tranche& t, std::int64_t p) { return t.pondere < p; });
        std::uint64_t etapes = 1;
        for (auto t = premiere; t != h.tranches.end() && t->pondere <= pondere - reste.min_pondere;
             ++t) {
            for (std::size_t i = t->debut; i < t->fin; ++etapes) {
                bool peu = false;
                const std::size_t n = ops_.premier_ecart(r, h.codes[i], reste.min, reste.max, peu);
                if (n == l_) {
                    const std::size_t a = h.affectations[i];
                    if (dans_les_sommes(reste, total - totaux_[j][a], pondere - t->pondere))
                        f(a, ops_.moins(r, h.codes[i]));
                    ++i;
                } else if (peu) {
                    // Those after i with the same counts up to n leave as much at n.
                    i = h.fins[i * l_ + rang_[n]];
                } else {
                    i = apres_echec(h.fins, i, rang_[n], t->fin);
                }
            }
        }
        return etapes;
    }

    // The children of `r` as pour_chaque_enfant gives them, but one for each class of
    // assignments that the permutations keeping `r` map onto each other: they all lead to the
    // same canonical child. Calls f(a, enfant, m): `a` is the index of one of these assignments
    // (for what the class shares, such as its cost), `m` their number. A state whose classes hold
    // equal counts has far fewer such children than assignments: many similar levels no longer cost
    // one step per assignment.
    template <typename F>
    std::uint64_t pour_chaque_enfant_groupe(std::size_t j, const Cle& r, F&& f) const {
        Blocs blocs;
        if (j >= k_ || groupes_[j].empty() || !trouver_blocs(j, r, blocs))
            return pour_chaque_enfant(
                j, r, [&](std::size_t a, const Cle& enfant) { f(a, enfant, std::uint64_t{1}); });
        if (!par_groupes_[j]) return pour_chaque_representant(j, r, blocs, f);
        const std::pair<std::int64_t, std::int64_t> somme = sommes(r);
        const std::int64_t total = somme.first, pondere = somme.second;
        std::uint64_t etapes = 0;
        const Reserve<Ops>& reste = reserves_[j + 1];
        for (const Groupe& g : groupes_[j]) {
            ++etapes;
            if (pondere - g.pondere < reste.min_pondere || pondere - g.pondere > reste.max_pondere)
                continue;
            if (!ops_.tient(r, g.fixes)) continue;
            Placement placement(classes_[j], blocs, g, ops_.moins(r, g.fixes), etapes);
            placement.placer(ops_, [&](const Cle& enfant, std::uint64_t m) {
                if (contient(j + 1, enfant, total - g.total, pondere - g.pondere))
                    f(g.premiere, enfant, m);
            });
        }
        return etapes;
    }

    // The first assignment of teacher j from `a` on that fits in `r` (or their number).
    std::size_t suivant_tenant(std::size_t j, const Cle& r, std::size_t a) const {
        const auto& codes = codes_[j];
        while (a < codes.size()) {
            const std::uint64_t e = ops_.echecs(r, codes[a]);
            if (e == 0) return a;
            // Any failing level serves to skip in the list's own order (rank = level).
            a = apres_echec(fins_[j], a, ops_.premier_echec(r, codes[a], e), codes.size());
        }
        return a;
    }

  private:
    // The next assignment that may fit after assignment i fails at the level of rank n, in a
    // run of assignments sorted level by level in the order of the ranks that ends at `fin`,
    // with its table of runs `fins` (see fins_de). Those after i with the same counts before
    // that level have at least i's count there, so they fail too: the next one differs before.
    std::size_t apres_echec(const std::vector<std::uint32_t>& fins, std::size_t i, std::size_t n,
                            std::size_t fin) const {
        return n == 0 ? fin : fins[i * l_ + n - 1];
    }

    // The assignments of a teacher that the permutations of its layer's classes map onto each
    // other: the counts on the levels outside the classes, and the counts of each class as a
    // multiset (distinct counts, most first, with their numbers; class i from debuts[i]).
    struct Groupe {
        Cle fixes;
        std::vector<std::int64_t> valeurs;
        std::vector<std::uint8_t> nombres;
        std::vector<std::uint8_t> debuts;
        std::int64_t total = 0, pondere = 0;
        std::size_t premiere = 0;  // the index of one of them
    };

    // The runs of equal counts of a remainder in each class of its layer (the remainder being
    // canonical, most first): block b of class i has taille[b] levels of count plafond[b], for
    // b from debuts[i] to debuts[i + 1].
    struct Blocs {
        std::array<std::uint8_t, 64> taille{}, debuts{};
        std::array<std::int64_t, 64> plafond{};
    };

    // Fills `blocs`; false when the permutations keeping `r` are too few to gain anything over
    // trying each assignment (fewer than 6 of them).
    bool trouver_blocs(std::size_t j, const Cle& r, Blocs& blocs) const {
        const Classes& classes = classes_[j];
        std::size_t b = 0;
        std::uint64_t permutations = 1;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            blocs.debuts[i] = static_cast<std::uint8_t>(b);
            std::int64_t precedente = -1;
            for (const std::size_t n : classes[i]) {
                const std::int64_t v = ops_.valeur(r, n);
                if (v == precedente) {
                    permutations = std::min<std::uint64_t>(permutations * ++blocs.taille[b - 1],
                                                           std::uint64_t{1} << 40);
                } else {
                    blocs.taille[b] = 1;
                    blocs.plafond[b++] = v;
                    precedente = v;
                }
            }
        }
        blocs.debuts[classes.size()] = static_cast<std::uint8_t>(b);
        return permutations >= 6;
    }

    // pour_chaque_enfant_groupe one assignment at a time, for teachers with many assignments
    // to each class: the runs that cannot fit are skipped, and of each class only the
    // assignment whose counts go down within each block of equal counts of `r` is given.
    template <typename F>
    std::uint64_t pour_chaque_representant(std::size_t j, const Cle& r, const Blocs& blocs,
                                           F&& f) const {
        // The levels of each block of two levels or more, in class order.
        std::array<std::uint8_t, 64> niveaux{}, debut_bloc{};
        std::size_t nb_niveaux = 0, nb_blocs = 0;
        const Classes& classes = classes_[j];
        for (std::size_t i = 0; i < classes.size(); ++i) {
            std::size_t position = 0;
            for (std::size_t b = blocs.debuts[i]; b < blocs.debuts[i + 1]; ++b) {
                const std::size_t taille = blocs.taille[b];
                if (taille >= 2) {
                    debut_bloc[nb_blocs++] = static_cast<std::uint8_t>(nb_niveaux);
                    for (std::size_t p = 0; p < taille; ++p)
                        niveaux[nb_niveaux++] = static_cast<std::uint8_t>(classes[i][position + p]);
                }
                position += taille;
            }
        }
        debut_bloc[nb_blocs] = static_cast<std::uint8_t>(nb_niveaux);
        return pour_chaque_enfant(j, r, [&](std::size_t a, const Cle& enfant) {
            const Cle& code = codes_[j][a];
            std::uint64_t m = 1;
            for (std::size_t b = 0; b < nb_blocs; ++b) {
                // taille! / (n1! n2! …) for the runs of equal counts of the block.
                std::int64_t precedente = ops_.valeur(code, niveaux[debut_bloc[b]]);
                std::uint64_t rang = 1, egales = 1;
                for (std::size_t p = debut_bloc[b] + 1; p < debut_bloc[b + 1]; ++p) {
                    const std::int64_t v = ops_.valeur(code, niveaux[p]);
                    if (v > precedente) return;
                    egales = v == precedente ? egales + 1 : 1;
                    m = m * ++rang / egales;
                    precedente = v;
                }
            }
            f(a, enfant, m);
        });
    }

    // The groups of `r` and their hours (weighted by poids_), as the bounds read them.
    std::pair<std::int64_t, std::int64_t> sommes(const Cle& r) const {
        std::int64_t total = 0, pondere = 0;
        for (std::size_t n = 0; n < l_; ++n) {
            const std::int64_t v = ops_.valeur(r, n);
            total += v;
            pondere += poids_[n] * v;
        }
        return {total, pondere};
    }

    // The children of one group of assignments over the blocks of equal counts of a remainder:
    // each count of the group above 0 goes on some level of a block of its class whose count it
    // does not exceed, no block taking more counts than it has levels (the group's zeros on
    // the rest). Equal counts go to blocks in order, so that each placing comes once; `m` is the
    // number of the group's assignments that lead to the child of a placing (the ways to choose
    // the levels of each block that take each count). The child is written in canonical form.
    struct Placement {
        const Classes& classes;
        const Blocs& blocs;
        const Groupe& groupe;
        Cle base;  // the remainder less the group's counts on the levels of no class
        // The counts above 0 to place, one by one, each with its class, and the block of each.
        std::array<std::int64_t, 64> valeurs;
        std::array<std::uint8_t, 64> classe_de, bloc_de;
        std::size_t nb = 0;
        // One per placing tried and one per level written: the work of the spreading, which the
        // prediction of the count's work must see.
        std::uint64_t& etapes;

        // The counts of `grp` made ready to place on the blocks `bls` of the classes `cls`.
        Placement(const Classes& cls, const Blocs& bls, const Groupe& grp, Cle reste,
                  std::uint64_t& travail)
            : classes(cls), blocs(bls), groupe(grp), base(std::move(reste)), etapes(travail) {
            for (std::size_t i = 0; i < classes.size(); ++i)
                for (std::size_t x = groupe.debuts[i]; x < groupe.debuts[i + 1]; ++x)
                    if (groupe.valeurs[x] > 0)
                        for (std::size_t c = 0; c < groupe.nombres[x] && nb < 64; ++c) {
                            valeurs[nb] = groupe.valeurs[x];
                            classe_de[nb++] = static_cast<std::uint8_t>(i);
                        }
        }

        // Every placing, each given to g(child, m).
        template <typename G>
        void placer(const Ops& ops, G&& g) {
            std::array<std::uint8_t, 64> pris{};
            placer(ops, 0, pris, g);
        }

        // Places the counts from `u` on, the blocks' room taken so far in `pris`.
        template <typename G>
        void placer(const Ops& ops, std::size_t u, std::array<std::uint8_t, 64>& pris, G&& g) {
            ++etapes;
            if (u == nb) {
                ecrire(ops, pris, g);
                return;
            }
            const std::size_t i = classe_de[u];
            // An equal count of the same class goes to the same block or a later one.
            std::size_t b = blocs.debuts[i];
            if (u > 0 && classe_de[u - 1] == i && valeurs[u - 1] == valeurs[u]) b = bloc_de[u - 1];
            for (; b < blocs.debuts[i + 1] && blocs.plafond[b] >= valeurs[u]; ++b) {
                if (pris[b] == blocs.taille[b]) continue;
                bloc_de[u] = static_cast<std::uint8_t>(b);
                ++pris[b];
                placer(ops, u + 1, pris, g);
                --pris[b];
            }
        }

        // The child of the placing made: in each class, the counts of its blocks, those that
        // took a count lowered by it, sorted largest first on the class's levels.
        template <typename G>
        void ecrire(const Ops& ops, const std::array<std::uint8_t, 64>& pris, G&& g) const {
            Cle enfant = base;
            std::uint64_t m = 1;
            std::array<std::int64_t, 64> comptes;
            for (std::size_t i = 0; i < classes.size(); ++i) {
                // Per block, taille! / (taille - pris)! over the copies! of each count it took.
                std::uint64_t haut = 1, bas = 1;
                std::size_t n = 0;
                for (std::size_t b = blocs.debuts[i]; b < blocs.debuts[i + 1]; ++b) {
                    for (std::size_t t = 0; t < pris[b]; ++t) haut *= blocs.taille[b] - t;
                    for (std::size_t t = pris[b]; t < blocs.taille[b]; ++t)
                        comptes[n++] = blocs.plafond[b];
                }
                std::size_t copies = 0;
                for (std::size_t u = 0; u < nb; ++u) {
                    if (classe_de[u] != i) continue;
                    comptes[n++] = blocs.plafond[bloc_de[u]] - valeurs[u];
                    copies = u > 0 && classe_de[u - 1] == i && valeurs[u - 1] == valeurs[u] &&
                                     bloc_de[u - 1] == bloc_de[u]
                                 ? copies + 1
                                 : 1;
                    bas *= copies;
                }
                m *= haut / bas;
                // The counts of unchanged levels come sorted; the few lowered ones go in place.
                for (std::size_t x = 1; x < n; ++x) {
                    const std::int64_t v = comptes[x];
                    std::size_t y = x;
                    for (; y > 0 && comptes[y - 1] < v; --y) comptes[y] = comptes[y - 1];
                    comptes[y] = v;
                }
                for (std::size_t x = 0; x < n; ++x) ops.ecrire(enfant, classes[i][x], comptes[x]);
                etapes += n;
            }
            g(enfant, m);
        }
    };

    void preparer_groupes(const DonneesSolutions& d) {
        for (std::size_t j = 0; j < k_; ++j) {
            auto& groupes = groupes_.emplace_back();
            if (l_ > 64) continue;  // the blocks of a remainder are counted in 64 places
            const Classes& classes = classes_[j];
            // The numbers of permutations must fit in 64 bits: 20 levels of a class at most.
            double bits = 0;
            for (const Classe& c : classes)
                bits += std::lgamma(static_cast<double>(c.size()) + 1) / std::log(2.0);
            if (classes.empty() || bits > 62) continue;
            std::vector<bool> dans_classe(l_, false);
            for (const Classe& c : classes)
                for (const std::size_t n : c) dans_classe[n] = true;
            std::map<std::vector<std::int64_t>, std::size_t> vus;
            for (std::size_t a = 0; a < d.affectations[j].size(); ++a) {
                const auto& aff = d.affectations[j][a];
                auto [it, nouveau] =
                    vus.try_emplace(tables::canonique(classes, aff), groupes.size());
                if (!nouveau) continue;
                Groupe& g = groupes.emplace_back();
                std::vector<std::int64_t> fixes(l_, 0);
                for (std::size_t n = 0; n < l_; ++n)
                    if (!dans_classe[n]) fixes[n] = aff[n];
                g.fixes = ops_.emballer(fixes);
                for (const Classe& c : classes) {
                    std::map<std::int64_t, std::size_t, std::greater<>> compte;
                    for (const std::size_t n : c) ++compte[aff[n]];
                    g.debuts.push_back(static_cast<std::uint8_t>(g.valeurs.size()));
                    for (const auto& [v, nombre] : compte) {
                        g.valeurs.push_back(v);
                        g.nombres.push_back(static_cast<std::uint8_t>(nombre));
                    }
                }
                g.debuts.push_back(static_cast<std::uint8_t>(g.valeurs.size()));
                g.total = totaux_[j][a];
                g.pondere = ponderes_[j][a];
                g.premiere = a;
            }
        }
        // Going through the classes of assignments pays when they are far fewer than the
        // assignments, as for levels alike that anyone may take; otherwise one assignment at a
        // time, skipping those that cannot fit, is faster.
        for (std::size_t j = 0; j < k_; ++j)
            par_groupes_.push_back(!groupes_[j].empty() &&
                                   d.affectations[j].size() >= 16 * groupes_[j].size());
    }

    // A class in a key of one word: its fields' offsets, all of one width.
    struct ClasseEmballee {
        std::vector<unsigned> decalages;
        std::uint64_t masque = 0;
    };

  public:
    // Classes made ready for canonique(): for keys of one word, where their fields lie.
    struct ClassesPretes {
        Classes classes;
        std::vector<ClasseEmballee> emballees;
    };
    ClassesPretes preparer(Classes classes) const {
        ClassesPretes p;
        if constexpr (std::is_same_v<Ops, OpsMot>) {
            for (const Classe& classe : classes) {
                ClasseEmballee& c = p.emballees.emplace_back();
                for (const std::size_t n : classe)
                    c.decalages.push_back(ops_.disposition.champs[n].decalage);
                c.masque = (std::uint64_t{1} << ops_.disposition.champs[classe[0]].largeur) - 1;
            }
        }
        p.classes = std::move(classes);
        return p;
    }
    // The canonical form of a remainder under prepared classes.
    Cle canonique(const ClassesPretes& pretes, Cle r) const {
        if constexpr (std::is_same_v<Ops, OpsMot>) {
            for (const ClasseEmballee& c : pretes.emballees) trier_emballee(r, c);
        } else {
            for (const Classe& classe : pretes.classes) trier(r, classe);
        }
        return r;
    }

  private:
    // The same as trier for a key of one word: fields read and written by shifts alone.
    static void trier_emballee(std::uint64_t& r, const ClasseEmballee& c) {
        trier_emballee_en_ligne(r, c);
    }
    [[gnu::always_inline]] static void trier_emballee_en_ligne(std::uint64_t& r,
                                                               const ClasseEmballee& c) {
        const std::size_t t = c.decalages.size();
        if (t == 2) {
            const std::uint64_t a = (r >> c.decalages[0]) & c.masque;
            const std::uint64_t b = (r >> c.decalages[1]) & c.masque;
            if (a >= b) return;
            r ^= ((a ^ b) << c.decalages[0]) | ((a ^ b) << c.decalages[1]);
            return;
        }
        if (t == 3) {
            std::uint64_t a = (r >> c.decalages[0]) & c.masque;
            std::uint64_t b = (r >> c.decalages[1]) & c.masque;
            std::uint64_t d = (r >> c.decalages[2]) & c.masque;
            if (a >= b && b >= d) return;
            if (a < b) std::swap(a, b);
            if (b < d) std::swap(b, d);
            if (a < b) std::swap(a, b);
            r = (r & ~((c.masque << c.decalages[0]) | (c.masque << c.decalages[1]) |
                       (c.masque << c.decalages[2]))) |
                (a << c.decalages[0]) | (b << c.decalages[1]) | (d << c.decalages[2]);
            return;
        }
        std::uint64_t v[64];
        bool trie = true;
        for (std::size_t i = 0; i < t; ++i) {
            v[i] = (r >> c.decalages[i]) & c.masque;
            trie = trie && (i == 0 || v[i - 1] >= v[i]);
        }
        if (trie) return;
        // A child of a canonical remainder is nearly sorted: insertion moves few counts.
        for (std::size_t i = 1; i < t; ++i) {
            const std::uint64_t x = v[i];
            std::size_t p = i;
            for (; p > 0 && v[p - 1] < x; --p) v[p] = v[p - 1];
            v[p] = x;
        }
        for (std::size_t i = 0; i < t; ++i)
            r = (r & ~(c.masque << c.decalages[i])) | (v[i] << c.decalages[i]);
    }

    void preparer_classes() {
        for (const Classes& classes : classes_) pretes_.push_back(preparer(classes));
    }

    // Sorts the counts of one class, largest first. Called for each child of a state: the
    // counts of a class of 64 levels or fewer are sorted on the stack.
    void trier(Cle& r, const Classe& classe) const {
        std::array<std::int64_t, 64> pile;
        std::vector<std::int64_t> tas;
        if (classe.size() > pile.size()) tas.resize(classe.size());
        std::int64_t* const v = tas.empty() ? pile.data() : tas.data();
        std::int64_t* const fin = v + classe.size();
        for (std::size_t i = 0; i < classe.size(); ++i) v[i] = ops_.valeur(r, classe[i]);
        if (std::is_sorted(v, fin, std::greater<>())) return;
        std::sort(v, fin, std::greater<>());
        for (std::size_t i = 0; i < classe.size(); ++i) ops_.ecrire(r, classe[i], v[i]);
    }

    void preparer_affectations(const DonneesSolutions& d) {
        for (std::size_t j = 0; j < k_; ++j) {
            const auto& liste = d.affectations[j];
            auto& codes = codes_.emplace_back();
            auto& totaux = totaux_.emplace_back();
            auto& ponderes = ponderes_.emplace_back();
            for (const auto& a : liste) {
                codes.push_back(ops_.emballer(a));
                totaux.push_back(std::accumulate(a.begin(), a.end(), std::int64_t{0}));
                ponderes.push_back(somme_ponderee(poids_, a));
            }
            std::vector<std::size_t> ordre(liste.size());
            std::iota(ordre.begin(), ordre.end(), std::size_t{0});
            std::vector<std::size_t> identite(l_);
            std::iota(identite.begin(), identite.end(), std::size_t{0});
            fins_.push_back(fins_de(liste, ordre, 0, liste.size(), identite));
            // The same list by hours, each slice sorted level by level in the order of the
            // fields: the levels with the fewest groups come first there, and an assignment
            // that does not fit mostly fails on them, where a jump skips the most.
            std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
                if (ponderes[a] != ponderes[b]) return ponderes[a] < ponderes[b];
                for (const std::size_t n : ops_.disposition.ordre)
                    if (liste[a][n] != liste[b][n]) return liste[a][n] < liste[b][n];
                return false;
            });
            ParHeures& h = par_heures_.emplace_back();
            h.fins.resize(liste.size() * l_);
            for (std::size_t i = 0; i < ordre.size();) {
                std::size_t fin = i;
                while (fin < ordre.size() && ponderes[ordre[fin]] == ponderes[ordre[i]]) ++fin;
                h.tranches.push_back({ponderes[ordre[i]], i, fin});
                const auto fins = fins_de(liste, ordre, i, fin, rang_);
                std::copy(fins.begin(), fins.end(),
                          h.fins.begin() + static_cast<std::ptrdiff_t>(i * l_));
                i = fin;
            }
            for (const std::size_t a : ordre) h.codes.push_back(codes[a]);
            h.affectations = std::move(ordre);
        }
    }

    // For the assignments liste[ordre[debut]] … liste[ordre[fin - 1]], sorted level by level
    // in the order of `rang` (the rank of each level): at (i - debut) * l + n, the first
    // position after i whose assignment differs from that of i at a level of rank n or less
    // (positions counted in `ordre`). When i does not fit at the level of rank n, neither does
    // any assignment up to there.
    std::vector<std::uint32_t> fins_de(const std::vector<std::vector<std::int64_t>>& liste,
                                       const std::vector<std::size_t>& ordre, std::size_t debut,
                                       std::size_t fin,
                                       const std::vector<std::size_t>& rang) const {
        std::vector<std::uint32_t> fins((fin - debut) * l_, 0u);
        for (std::size_t i = fin; i-- > debut;) {
            const auto& a = liste[ordre[i]];
            std::size_t difference = l_;  // the lowest rank where the next one differs
            if (i + 1 < fin) {
                const auto& b = liste[ordre[i + 1]];
                for (std::size_t n = 0; n < l_; ++n)
                    if (a[n] != b[n]) difference = std::min(difference, rang[n]);
            }
            const std::size_t p = i - debut;
            for (std::size_t n = 0; n < l_; ++n)
                fins[p * l_ + n] = i + 1 < fin && n < difference
                                       ? fins[(p + 1) * l_ + n]
                                       : static_cast<std::uint32_t>(i + 1);
        }
        return fins;
    }

    void preparer_reserves(const DonneesSolutions& d) {
        for (const Capacite& c : capacites_depuis(d, poids_)) {
            Reserve<Ops>& b = reserves_.emplace_back();
            // Bounds within what a field holds: a canonical remainder may carry in one level
            // the count of another level of its class, which may have more groups.
            std::vector<std::int64_t> bas(l_), haut(l_);
            for (std::size_t n = 0; n < l_; ++n) {
                const auto plein = static_cast<std::int64_t>(
                    (std::uint64_t{1} << ops_.disposition.champs[n].largeur) - 1);
                b.jamais = b.jamais || c.min[n] > d.effectifs[n];
                bas[n] = std::min(c.min[n], plein);
                haut[n] = std::min(c.max[n], plein);
            }
            b.min = ops_.emballer(bas);
            b.max = ops_.emballer(haut);
            b.min_total = c.min_total;
            b.max_total = c.max_total;
            b.min_pondere = c.min_pondere;
            b.max_pondere = c.max_pondere;
        }
    }

    Ops ops_;
    std::vector<Classes> classes_;
    std::vector<ClassesPretes> pretes_;  // per layer
    std::size_t l_, k_;
    Cle depart_;
    std::vector<std::int64_t> poids_;
    std::vector<std::size_t> rang_;  // per level, its place in the order of the fields
    std::vector<std::vector<Cle>> codes_;
    // Per assignment: its groups and its weighted sum (hours), taken off a remainder's.
    std::vector<std::vector<std::int64_t>> totaux_, ponderes_;
    std::vector<std::vector<std::uint32_t>> fins_;
    // A teacher's assignments by their hours (weighted sum): the slices of one value, in
    // increasing order, each sorted level by level in the order of the fields (rang_), with
    // its own table of runs to skip.
    struct Tranche {
        std::int64_t pondere = 0;
        std::size_t debut = 0, fin = 0;
    };
    struct ParHeures {
        std::vector<Tranche> tranches;
        std::vector<Cle> codes;
        std::vector<std::size_t> affectations;  // index in the list of the assignment
        std::vector<std::uint32_t> fins;
    };
    std::vector<ParHeures> par_heures_;
    std::vector<std::vector<Groupe>> groupes_;  // per teacher, under its layer's classes
    std::vector<bool> par_groupes_;             // per teacher: go through groupes_
    std::vector<Reserve<Ops>> reserves_;        // j = 0 … k
};

// Room in each level's field for every count of its classes: the canonical form may move a
// count to another level of its class. The classes of the last layer hold all others.
inline Disposition disposition_pour(const std::vector<std::int64_t>& effectifs,
                                    const std::vector<Classes>& classes) {
    std::vector<std::int64_t> plafond = effectifs;
    if (!classes.empty()) {
        for (const Classe& c : classes.back()) {
            std::int64_t m = 0;
            for (const std::size_t n : c) m = std::max(m, effectifs[n]);
            for (const std::size_t n : c) plafond[n] = m;
        }
    }
    std::vector<unsigned> largeurs;
    for (const std::int64_t p : plafond)
        largeurs.push_back(static_cast<unsigned>(
            std::bit_width(static_cast<std::uint64_t>(std::max<std::int64_t>(p, 1)))));
    // The levels with the fewest groups first (see Espace::preparer_affectations).
    std::vector<std::size_t> ordre(effectifs.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t a, std::size_t b) { return effectifs[a] < effectifs[b]; });
    return Disposition::pour(largeurs, std::move(ordre));
}

}  // namespace moteur::tables

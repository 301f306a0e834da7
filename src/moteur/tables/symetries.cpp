/*
 * Finds which levels can be exchanged without changing the teachers' assignments, so that states
 * differing only by such an exchange can be treated as one. Candidate pairs of levels are tested
 * teacher by teacher from the last to the first, each swapped assignment being looked up in an
 * Index of the teacher's list. The pairs that hold are then merged into classes by Partition, once
 * per depth and once for the whole problem. A second function keeps the levels that two sets of
 * classes both group together.
 */
#include "moteur/tables/symetries.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <optional>

#include "moteur/tables/table_comptes.h"

namespace moteur::tables {

namespace {

using Affectation = std::vector<std::int64_t>;
using Liste = std::vector<Affectation>;

// Classes from pairs of levels, by union-find.
class Partition {
  public:
    explicit Partition(std::size_t n) : parent_(n) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }
    // Halves the path while climbing: each node visited is linked to its grandparent, which
    // shortens later searches.
    std::size_t racine(std::size_t x) {
        while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
        return x;
    }
    void unir(std::size_t a, std::size_t b) {
        a = racine(a);
        b = racine(b);
        // The smaller root wins, so a root is the least level of its class. The ordered map in
        // classes() relies on this to give the classes by ascending least level.
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }
    Classes classes() {
        std::map<std::size_t, Classe> par_racine;
        for (std::size_t n = 0; n < parent_.size(); ++n) par_racine[racine(n)].push_back(n);
        Classes resultat;
        for (auto& [r, classe] : par_racine)
            if (classe.size() >= 2) resultat.push_back(std::move(classe));
        return resultat;
    }

  private:
    std::vector<std::size_t> parent_;
};

// One teacher's assignments, found by their counts: packed into one word when they fit,
// otherwise in an ordered map.
class Index {
  public:
    Index(const Liste& liste, std::size_t nb_niveaux) {
        std::int64_t plus_grand = 0;
        for (const auto& a : liste)
            for (const std::int64_t v : a) plus_grand = std::max(plus_grand, v);
        // The width is set by the largest count of the whole list. With a largest count of 5 it is
        // 3 bits: 21 levels take 63 bits and are packed, 22 would take 66 and go to the map.
        largeur_ = static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(plus_grand)));
        emballe_ = largeur_ * nb_niveaux <= 63;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            // Packed positions are stored plus one; position() takes the one off again.
            if (emballe_)
                emballes_.case_de(emballer(liste[i])) = static_cast<std::uint32_t>(i + 1);
            else
                ordonnes_[liste[i]] = i;
        }
    }
    // The position of `a` in the list, or none.
    std::optional<std::size_t> position(const Affectation& a) const {
        if (emballe_) {
            const std::uint32_t* i = emballes_.chercher(emballer(a));
            if (!i) return std::nullopt;
            return *i - 1;
        }
        auto it = ordonnes_.find(a);
        if (it == ordonnes_.end()) return std::nullopt;
        return it->second;
    }

  private:
    // Level n fills the bits from largeur_ * n up: with 2 bits, the counts 2, 0, 1 give 2 + 0 + 16
    // = 18. No count may be negative or wider than largeur_, or it would spill into its
    // neighbours; swapping two counts of a listed assignment keeps to this.
    std::uint64_t emballer(const Affectation& a) const {
        std::uint64_t c = 0;
        for (std::size_t n = 0; n < a.size(); ++n)
            c |= static_cast<std::uint64_t>(a[n]) << (largeur_ * n);
        return c;
    }
    unsigned largeur_ = 0;
    bool emballe_ = false;
    CarteEntiere<std::uint32_t> emballes_;
    std::map<Affectation, std::size_t> ordonnes_;
};

// How often each count occurs at level n among the assignments: two levels a swap maps onto
// each other have the same.
std::vector<std::int64_t> histogramme(const Liste& liste, std::size_t n) {
    std::vector<std::int64_t> h;
    for (const auto& a : liste) {
        const auto v = static_cast<std::size_t>(a[n]);
        if (v >= h.size()) h.resize(v + 1, 0);
        ++h[v];
    }
    return h;
}

}  // namespace

Symetries trouver_symetries(const std::vector<Liste>& affectations,
                            const std::vector<double>& heures,
                            const std::vector<std::int64_t>& effectifs,
                            const std::vector<std::vector<VecteurCouts>>* couts) {
    const std::size_t k = affectations.size(), l = effectifs.size();
    Symetries s;
    s.par_couche.assign(k, {});
    // par_couche already holds one empty entry per teacher, so it can be indexed by depth even on
    // the early returns.
    if (k == 0 || l < 2) return s;
    // Hours that do not match the number of levels are ignored, and every pair is then a
    // candidate.
    const bool heures_connues = heures.size() == l;
    // Pairs of levels of the same hours, each with the first teacher from whom on every
    // teacher treats them alike.
    struct Paire {
        std::size_t n, m, depuis;
    };
    std::vector<Paire> paires;
    for (std::size_t n = 0; n < l; ++n)
        for (std::size_t m = n + 1; m < l; ++m)
            if (!heures_connues || heures[n] == heures[m]) paires.push_back({n, m, k});
    if (paires.empty()) return s;
    std::vector<std::vector<std::vector<std::int64_t>>> histogrammes(k);
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t n = 0; n < l; ++n)
            histogrammes[j].push_back(histogramme(affectations[j], n));
    // Going backwards, p.depuis == j + 1 means that all teachers after j passed. With 3 teachers,
    // a pair that holds for 2 and 1 but not for 0 ends at 1.
    for (std::size_t j = k; j-- > 0;) {
        const Liste& liste = affectations[j];
        std::optional<Index> index;
        for (Paire& p : paires) {
            if (p.depuis != j + 1) continue;  // broken by a later teacher
            // A cheap filter that proves nothing alone: the assignments (0,1), (1,2), (2,0) have
            // equal histograms, yet swapping the first gives (1,0), which is not listed.
            if (histogrammes[j][p.n] != histogrammes[j][p.m]) continue;
            if (!index) index.emplace(liste, l);
            bool symetrique = true;
            Affectation echange;
            for (std::size_t i = 0; i < liste.size() && symetrique; ++i) {
                echange = liste[i];
                std::swap(echange[p.n], echange[p.m]);
                const auto autre = index->position(echange);
                // Finding every image is enough, since a swap undoes itself and sends distinct
                // assignments to distinct ones. With costs given, an assignment and its image must
                // also cost the same.
                symetrique = autre && (!couts || (*couts)[j][i] == (*couts)[j][*autre]);
            }
            if (symetrique) p.depuis = j;
        }
    }
    // Pairs join at every depth from depuis on, so the classes can only grow with j. Merging
    // through shared levels is sound because the swaps (n,m) and (m,p) together produce every
    // permutation of n, m and p.
    for (std::size_t j = 0; j < k; ++j) {
        Partition partition(l);
        for (const Paire& p : paires)
            if (p.depuis <= j) partition.unir(p.n, p.m);
        s.par_couche[j] = partition.classes();
    }
    Partition globale(l);
    // Over the whole problem the levels must also have the same effectifs, which the classes per
    // depth do not check.
    for (const Paire& p : paires)
        if (p.depuis == 0 && effectifs[p.n] == effectifs[p.m]) globale.unir(p.n, p.m);
    s.globales = globale.classes();
    return s;
}

Classes intersection(const Classes& a, const Classes& b, std::size_t nb_niveaux) {
    // nb_niveaux, which is no valid level or class index here, marks a level that is in no class.
    // Without the tests against it below, two levels absent from both sides would be joined. For
    // example {0,1,2} and {1,2,3} give {1,2}.
    std::vector<std::size_t> classe_a(nb_niveaux, nb_niveaux), classe_b(nb_niveaux, nb_niveaux);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const std::size_t n : a[i]) classe_a[n] = i;
    for (std::size_t i = 0; i < b.size(); ++i)
        for (const std::size_t n : b[i]) classe_b[n] = i;
    Partition partition(nb_niveaux);
    for (std::size_t n = 0; n < nb_niveaux; ++n)
        for (std::size_t m = n + 1; m < nb_niveaux; ++m)
            if (classe_a[n] != nb_niveaux && classe_a[n] == classe_a[m] &&
                classe_b[n] != nb_niveaux && classe_b[n] == classe_b[m])
                partition.unir(n, m);
    return partition.classes();
}

}  // namespace moteur::tables

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

#include "moteur/tables/borne_niveaux.h"
#include "moteur/tables/espace.h"
#include "moteur/tables/tables_couts.h"
#include "moteur/tables/travail_comptage.h"
#include "moteur/tables/vecteur_couts.h"

// Sorting by criteria that tell levels apart (wishes, a reference) needs least-cost tables over
// states much finer than the count's, millions of them. Yet the first solutions in order go
// through very few: those whose least cost from the start (the prefix) plus the least cost of
// the rest stays near the best. They are found here best first, so that the tables are built
// over them alone, then over more of them when the walk asks for solutions further on.
namespace moteur::tables {

// The states of each layer reached from the start, with the least cost of a way there, taken
// in ascending order of that cost plus a bound of the cost of the rest (the larger of each
// teacher's least cost on its own and the bound level by level, neither of which can drop by
// more than a step costs): once a state is out, its least prefix cost is known, and every state
// of a solution costing at most the last one out is out.
template <typename Ops>
class RegionCouts {
  public:
    using Cle = typename Ops::Cle;
    // Whether a state of a layer has some completion (from the count's tables).
    using Vivant = std::function<bool(std::size_t, const Cle&)>;

    RegionCouts(std::shared_ptr<const Espace<Ops>> espace,
                std::vector<std::vector<VecteurCouts>> couts, BorneNiveaux niveaux, Vivant vivant)
        : espace_(std::move(espace)),
          couts_(std::move(couts)),
          niveaux_(std::move(niveaux)),
          vivant_(std::move(vivant)),
          k_(couts_.size()),
          etats_(k_ + 1),
          places_(k_ + 1),
          sortis_(k_ + 1),
          reste_(k_ + 1, COUTS_NULS) {
        for (std::size_t j = k_; j-- > 0;) {
            VecteurCouts moindre = COUTS_INFINIS;
            for (const VecteurCouts& c : couts_[j]) moindre = std::min(moindre, c);
            reste_[j] = reste_[j + 1] + moindre;
        }
        const Cle depart = espace_->canonique(0, espace_->depart());
        if (espace_->contient(0, espace_->depart()) && vivant_(0, depart))
            atteindre(0, depart, COUTS_NULS);
    }

    // Takes states out until every state of a solution at the least cost is out; false when
    // that would take more than `plafond` states out (some are then).
    bool jusqua_la_meilleure(std::size_t plafond, Travail& travail) {
        while (!tas_.empty() && !(fin_sortie_ && meilleure_ < tas_.top().f)) {
            if (nb_sortis_ >= plafond) return false;
            sortir(travail);
        }
        return true;
    }

    // Takes states out until at least `nombre` are, then those that tie with the last one;
    // false when that would take more than `plafond` out.
    bool jusqua(std::size_t nombre, std::size_t plafond, Travail& travail) {
        while (!tas_.empty() && nb_sortis_ < nombre) sortir(travail);
        while (!tas_.empty() && !(derniere_ < tas_.top().f)) {
            if (nb_sortis_ >= plafond) return false;
            sortir(travail);
        }
        return nb_sortis_ <= plafond;
    }

    // Whether every state reached is out.
    bool complete() const { return tas_.empty(); }
    // Every state of a solution costing at most this is out.
    const VecteurCouts& borne() const { return derniere_; }
    std::size_t nb_sortis() const { return nb_sortis_; }
    // The states out, layer by layer (0 to k).
    const std::vector<Etats<Ops>>& sortis() const { return sortis_; }
    // The least cost of a way to a state out of layer j (in canonical form), or none.
    std::optional<VecteurCouts> prefixe(std::size_t j, const Cle& c) const {
        const std::uint32_t* i = places_[j].chercher(c);
        if (!i || !etats_[j][*i].sorti || etats_[j][*i].mort) return std::nullopt;
        return etats_[j][*i].prefixe;
    }

  private:
    struct Etat {
        Cle cle;
        VecteurCouts prefixe;
        VecteurCouts reste;  // the bound of the cost of the rest
        bool sorti = false;
        bool mort = false;  // out, but without completion: not in the tables
    };
    struct Entree {
        VecteurCouts f;
        std::uint32_t j, i;
        bool operator>(const Entree& autre) const { return autre.f < f; }
    };

    // A way to state `c` of layer j costing `prefixe`.
    void atteindre(std::size_t j, const Cle& c, const VecteurCouts& prefixe) {
        bool nouveau = false;
        std::uint32_t& place = places_[j].case_de(c, nouveau);
        if (nouveau) {
            const VecteurCouts par_niveau =
                niveaux_.borne(j, [&](std::size_t n) { return espace_->ops().valeur(c, n); });
            place = static_cast<std::uint32_t>(etats_[j].size());
            etats_[j].push_back({c, prefixe, std::max(reste_[j], par_niveau)});
            ++nb_atteints_;
        } else {
            Etat& e = etats_[j][place];
            if (e.sorti || !(prefixe < e.prefixe)) return;
            e.prefixe = prefixe;
        }
        const Etat& e = etats_[j][place];
        // A remainder that no teacher after can cover level by level stays in, never out.
        if (e.reste == COUTS_INFINIS) return;
        tas_.push({prefixe + e.reste, static_cast<std::uint32_t>(j), place});
    }

    void sortir(Travail& travail) {
        const Entree entree = tas_.top();
        tas_.pop();
        Etat& e = etats_[entree.j][entree.i];
        // An entry of a cost since lowered, or of a state already out.
        if (e.sorti || entree.f != e.prefixe + e.reste) return;
        e.sorti = true;
        derniere_ = entree.f;
        const std::size_t j = entree.j;
        // Whether a state has a completion is asked here, of the few states that come out,
        // rather than of every child reached.
        if (!vivant_(j, e.cle)) {
            e.mort = true;
            return;
        }
        ++nb_sortis_;
        sortis_[j].push_back(e.cle);
        if (j == k_) {
            fin_sortie_ = true;
            meilleure_ = entree.f;
            return;
        }
        const Cle cle = e.cle;
        const VecteurCouts prefixe = e.prefixe;
        travail.etapes(espace_->pour_chaque_enfant_groupe(
            j, cle, [&](std::size_t a, const Cle& enfant, std::uint64_t) {
                atteindre(j + 1, espace_->canonique(j + 1, enfant), prefixe + couts_[j][a]);
            }));
        // Every state reached holds its entry, a place in the heap and two slots of the
        // table of places (at most half full).
        travail.memoire(nb_atteints_ * (sizeof(Etat) + sizeof(Entree) +
                                        2 * (sizeof(Cle) + sizeof(std::uint32_t))));
    }

    std::shared_ptr<const Espace<Ops>> espace_;
    std::vector<std::vector<VecteurCouts>> couts_;
    BorneNiveaux niveaux_;
    Vivant vivant_;
    std::size_t k_;
    std::vector<std::vector<Etat>> etats_;
    std::vector<typename Ops::template Carte<std::uint32_t>> places_;
    std::vector<Etats<Ops>> sortis_;
    std::vector<VecteurCouts> reste_;  // reste_[j]: each teacher from j on at its least cost
    std::priority_queue<Entree, std::vector<Entree>, std::greater<>> tas_;
    std::size_t nb_sortis_ = 0;
    std::size_t nb_atteints_ = 0;
    VecteurCouts derniere_ = COUTS_NULS;
    bool fin_sortie_ = false;
    VecteurCouts meilleure_ = COUTS_INFINIS;
};

// Least-cost tables over the states of a RegionCouts: exact for every state of a solution that
// costs at most the region's bound, which rises when the walk asks (elargir). When many
// solutions tie, the region may hold most of the states: beyond `seuil` states out, taking them
// one by one costs more than the tables of every state, which are built then (`tous`: the
// states of each layer, 0 to k - 1).
template <typename Ops>
class CoutsBornes final : public CoutsMinimaux {
  public:
    using Cle = typename Ops::Cle;
    using Tous = std::function<std::vector<Etats<Ops>>(Travail&)>;

    CoutsBornes(std::shared_ptr<const Espace<Ops>> espace,
                std::vector<std::vector<VecteurCouts>> couts, BorneNiveaux niveaux,
                typename RegionCouts<Ops>::Vivant vivant, std::size_t seuil, Tous tous,
                const LimitesComptage& limites)
        : espace_(espace),
          couts_(couts),
          region_(std::make_unique<RegionCouts<Ops>>(espace, std::move(couts), std::move(niveaux),
                                                     std::move(vivant))),
          seuil_(seuil),
          tous_(std::move(tous)),
          limites_(limites) {
        Travail travail(limites_);
        tirer(region_->jusqua_la_meilleure(seuil_, travail), travail);
    }

    VecteurCouts minimum(std::size_t j, const std::vector<std::int64_t>& reste) const override {
        return tables_->minimum(j, reste);
    }
    Nombre nombre_au_minimum() const override { return tables_->nombre_au_minimum(); }
    std::vector<bool> sans_cout_au_minimum() const override {
        return tables_->sans_cout_au_minimum();
    }
    std::optional<VecteurCouts> borne() const override {
        if (!region_ || region_->complete()) return std::nullopt;
        return region_->borne();
    }
    bool elargir() const override {
        if (!region_ || region_->complete()) return false;
        Travail travail(limites_);
        // Twice as many states each time: the tables built again cost in all about as much
        // as the last ones.
        const std::size_t nombre = 2 * region_->nb_sortis() + limites_.pas_region;
        tirer(nombre <= seuil_ && region_->jusqua(nombre, seuil_, travail), travail);
        return true;
    }

  private:
    // The tables over the states out, keeping only the entries of a state on a solution that
    // costs at most the bound: those whose least cost is exact. Over every state instead when
    // the region would hold too many (`dans_la_region` false).
    void tirer(bool dans_la_region, Travail& travail) const {
        const std::size_t k = couts_.size();
        if (!dans_la_region) {
            region_.reset();
            tables_ = tables_couts<Ops>(espace_, tous_(travail), couts_, travail);
            return;
        }
        std::vector<Etats<Ops>> etats(region_->sortis().begin(),
                                      region_->sortis().begin() + static_cast<std::ptrdiff_t>(k));
        GarderCouts<Ops> garder;
        if (!region_->complete()) {
            garder = [this](std::size_t j, const Cle& c, const VecteurCouts& cout) {
                const std::optional<VecteurCouts> p = region_->prefixe(j, c);
                return p && !(region_->borne() < *p + cout);
            };
        }
        tables_ = tables_couts<Ops>(espace_, etats, couts_, travail, garder);
    }

    std::shared_ptr<const Espace<Ops>> espace_;
    std::vector<std::vector<VecteurCouts>> couts_;
    // None once the tables hold every state.
    mutable std::unique_ptr<RegionCouts<Ops>> region_;
    std::size_t seuil_;
    Tous tous_;
    LimitesComptage limites_;
    mutable std::shared_ptr<const CoutsMinimaux> tables_;
};

}  // namespace moteur::tables

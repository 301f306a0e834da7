#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "moteur/tables/comptes_fixes.h"
#include "moteur/tables/couches.h"
#include "moteur/tables/source_explorable.h"
#include "moteur/tables/travail_comptage.h"
#include "moteur/tables/vecteur_couts.h"

// The least costs of the rest, for sorting: tables of the one builder whose value is the least
// cost of a state's completions and how many reach it.
namespace moteur::tables {

// The least cost of the rest (a vector of criteria, compared lexicographically) and the number
// of ways to reach it: each assignment adds its own costs; equal costs add their numbers.
template <typename Compte>
struct CoutEtNombre {
    VecteurCouts cout = COUTS_INFINIS;
    Compte nombre = 0;
    friend bool operator==(const CoutEtNombre&, const CoutEtNombre&) = default;
};

}  // namespace moteur::tables

namespace moteur::comptes {
// The digits of a least cost's number, as those of a count.
template <typename Compte>
constexpr std::uint64_t OCTETS_HORS_CASE<tables::CoutEtNombre<Compte>> = OCTETS_HORS_CASE<Compte>;
}  // namespace moteur::comptes

namespace moteur::tables {

template <typename Compte>
struct RegleCouts {
    using Valeur = CoutEtNombre<Compte>;
    static constexpr bool LIT_AFFECTATION = true;
    static Valeur vide() { return {}; }
    bool combiner(Valeur& cible, const Valeur& v, std::size_t j, std::size_t a,
                  std::uint64_t m) const {
        const VecteurCouts cout = v.cout + (*couts)[j][a];
        if (cout > cible.cout) return false;
        if (cout < cible.cout) cible = {cout, Compte(0)};
        return comptes::ajouter_multiple(cible.nombre, v.nombre, m);
    }
    const std::vector<std::vector<VecteurCouts>>* couts;
};

// Least costs read from the tables of the rest.
template <typename Ops, typename Compte>
class CoutsEnTables final : public CoutsMinimaux {
    using Valeur = CoutEtNombre<Compte>;
    using TableCouts = Table<Ops, Valeur>;

  public:
    CoutsEnTables(std::shared_ptr<const Espace<Ops>> espace,
                  std::vector<std::shared_ptr<const TableCouts>> tables,
                  std::vector<std::vector<VecteurCouts>> couts)
        : espace_(std::move(espace)), tables_(std::move(tables)), couts_(std::move(couts)) {}

    VecteurCouts minimum(std::size_t j, const std::vector<std::int64_t>& reste) const override {
        const auto r = espace_->ops().emballer(reste);
        if (!espace_->contient(j, r)) return COUTS_INFINIS;
        const Valeur* m = tables_[j]->chercher(espace_->canonique(j, r));
        return m ? m->cout : COUTS_INFINIS;
    }

    std::vector<bool> sans_cout_au_minimum() const override {
        // Layer by layer, the states that some solution at the least cost goes through: the
        // children reached by an assignment whose cost plus the child's least cost is the
        // state's own. The states are canonical, and the classes that make them so keep every
        // assignment's cost (see tables/symetries.h): what holds for a state holds for every
        // state it stands for.
        const std::size_t k = couts_.size();
        std::vector<bool> sans_cout(k, false);
        const auto& depart = espace_->depart();
        if (k == 0 || !espace_->contient(0, depart)) return sans_cout;
        using Cle = typename Ops::Cle;
        Etats<Ops> couche{espace_->canonique(0, depart)};
        if (!tables_[0]->chercher(couche.front())) return sans_cout;
        for (std::size_t j = 0; j < k; ++j) {
            typename Ops::Ensemble vus;
            Etats<Ops> suivante;
            for (const Cle& r : couche) {
                const VecteurCouts m = tables_[j]->chercher(r)->cout;
                espace_->pour_chaque_enfant(j, r, [&](std::size_t a, const Cle& enfant) {
                    const Cle c = espace_->canonique(j + 1, enfant);
                    const Valeur* v = tables_[j + 1]->chercher(c);
                    if (!v || v->cout + couts_[j][a] != m) return;
                    if (couts_[j][a] == COUTS_NULS) sans_cout[j] = true;
                    if (vus.inserer(c)) suivante.push_back(c);
                });
            }
            couche = std::move(suivante);
        }
        return sans_cout;
    }
    Nombre nombre_au_minimum() const override {
        const auto& depart = espace_->depart();
        if (!espace_->contient(0, depart)) return 0;
        const Valeur* m = tables_[0]->chercher(espace_->canonique(0, depart));
        return m ? comptes::en_nombre(m->nombre) : Nombre(0);
    }

  private:
    std::shared_ptr<const Espace<Ops>> espace_;
    std::vector<std::shared_ptr<const TableCouts>> tables_;
    std::vector<std::vector<VecteurCouts>> couts_;
};

// Which entries of the least-cost tables to keep: garder(j, state, least cost), or all when
// empty.
template <typename Ops>
using GarderCouts = std::function<bool(std::size_t, const typename Ops::Cle&, const VecteurCouts&)>;

// The least-cost tables of the layers below those in `tables` (the last ones pulled so far,
// counts at the least cost in `Etroit`), over the states `etats`: when a count overflows, the
// tables done are widened and the pull goes on one width up. Then only the entries that
// `garder` keeps are kept.
template <typename Ops, typename Etroit, typename... PlusLarges>
std::shared_ptr<const CoutsMinimaux> tirer_couts(
    const std::shared_ptr<const Espace<Ops>>& espace, const std::vector<Etats<Ops>>& etats,
    std::vector<std::shared_ptr<const Table<Ops, CoutEtNombre<Etroit>>>> tables,
    const std::vector<std::vector<VecteurCouts>>& couts, Travail& travail,
    const GarderCouts<Ops>& garder, std::size_t a_tirer, std::uint64_t octets = 0) {
    using Cle = typename Ops::Cle;
    if (tirer_couches(*espace, etats, {}, tables, a_tirer, RegleCouts<Etroit>{&couts}, travail,
                      octets, comptes::OCTETS_HORS_CASE<Etroit>)) {
        if (garder) {
            using Valeur = CoutEtNombre<Etroit>;
            for (std::size_t j = 0; j < tables.size(); ++j)
                tables[j] = convertir_table<Valeur, Ops>(
                    *tables[j], [&](const Cle& cle, const Valeur& v) -> std::optional<Valeur> {
                        if (!garder(j, cle, v.cout)) return std::nullopt;
                        return v;
                    });
        }
        return std::make_shared<const CoutsEnTables<Ops, Etroit>>(espace, std::move(tables), couts);
    }
    if constexpr (sizeof...(PlusLarges) > 0) {
        using Large = std::tuple_element_t<0, std::tuple<PlusLarges...>>;
        auto larges = elargir_tables<CoutEtNombre<Large>, Ops>(
            tables, a_tirer,
            [](const CoutEtNombre<Etroit>& v) {
                return CoutEtNombre<Large>{v.cout, comptes::elargir<Large>(v.nombre)};
            },
            octets);
        return tirer_couts<Ops, PlusLarges...>(espace, etats, std::move(larges), couts, travail,
                                               garder, a_tirer, octets);
    } else {
        throw std::logic_error("dépassement d'un nombre au moindre coût");
    }
}

// The least-cost tables of every layer over the states `etats` (layers 0 to k - 1), the numbers
// at the least cost in 64 bits first and widened as needed (never beyond the width of the
// count, which holds any of them).
template <typename Ops>
std::shared_ptr<const CoutsMinimaux> tables_couts(
    const std::shared_ptr<const Espace<Ops>>& espace, const std::vector<Etats<Ops>>& etats,
    const std::vector<std::vector<VecteurCouts>>& couts, Travail& travail,
    const GarderCouts<Ops>& garder = {}) {
    const std::size_t k = couts.size();
    std::vector<std::shared_ptr<const Table<Ops, CoutEtNombre<std::uint64_t>>>> tables(k + 1);
    auto unite = std::make_shared<Table<Ops, CoutEtNombre<std::uint64_t>>>();
    bool nouveau = false;
    unite->case_de(espace->ops().zero(), nouveau) = {COUTS_NULS, 1};
    tables[k] = std::move(unite);
    using comptes::Entier128;
    using comptes::Mots;
    return tirer_couts<Ops, std::uint64_t, Entier128, Mots<4>, Mots<8>, Nombre>(
        espace, etats, std::move(tables), couts, travail, garder, k);
}

}  // namespace moteur::tables

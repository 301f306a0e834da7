#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

// What the count tables have used so far, against the limits: beyond them the search is
// refused with a clear message rather than left to run for minutes. A stop asked for ends the
// work at the next steps counted.
class Travail {
  public:
    // Thrown when the work goes beyond the budget (LimitesComptage::budget_etapes): the caller
    // turns to a depth-first search.
    struct BudgetDepasse {};

    explicit Travail(LimitesComptage limites = {}) : limites_(limites) {}

    // After a layer of states reached in `etapes` steps, with `restantes` layers still to
    // reach: gives up at once when the states would take more than half the budget (the
    // values take about as much again), rather than when the budget is spent. The next layers
    // are assumed as large as this one, three of them at most (the layers grow to the middle
    // of the teachers, then shrink); and only once an eighth of the budget is spent, since the
    // first layers are small and a layer may cost many times the one before (a teacher with
    // many assignments after one with few).
    void prevoir(std::uint64_t etapes, std::size_t restantes) const {
        const std::uint64_t budget = limites_.budget_etapes;
        if (budget == 0 || etapes_ < budget / 8) return;
        if (etapes_ + etapes * std::min<std::size_t>(restantes, 3) > budget / 2)
            throw BudgetDepasse{};
    }
    // The same within a layer, after `faits` of its `total` states took `etapes` steps: the
    // layer is assumed as large as these states make it.
    void prevoir_couche(std::uint64_t etapes, std::size_t faits, std::size_t total,
                        std::size_t restantes) const {
        const std::uint64_t budget = limites_.budget_etapes;
        if (budget == 0 || faits == 0 || etapes_ < budget / 8) return;
        const double couche =
            static_cast<double>(etapes) * static_cast<double>(total) / static_cast<double>(faits);
        const double avant = static_cast<double>(etapes_ - etapes);
        if (avant + couche * static_cast<double>(1 + std::min<std::size_t>(restantes, 3)) >
            static_cast<double>(budget / 2))
            throw BudgetDepasse{};
    }
    std::uint64_t etapes_faites() const { return etapes_; }
    std::uint64_t octets_liens() const { return limites_.octets_liens; }

    void etapes(std::uint64_t n) {
        if (limites_.arret.stop_requested()) throw Annulation();
        etapes_ += n;
        if (limites_.budget_etapes != 0 && etapes_ > limites_.budget_etapes) throw BudgetDepasse{};
        if (etapes_ > limites_.etapes)
            refuser("plus de " + nombres::entier(static_cast<std::int64_t>(limites_.etapes)) +
                    " étapes de calcul");
    }
    void memoire(std::uint64_t octets) const {
        if (limites_.budget_octets != 0 && octets > limites_.budget_octets) throw BudgetDepasse{};
        if (octets > limites_.octets)
            refuser("plus de " +
                    nombres::entier(static_cast<std::int64_t>((limites_.octets + MIO - 1) / MIO)) +
                    " Mo de mémoire");
    }

  private:
    static constexpr std::uint64_t MIO = std::uint64_t{1} << 20;

    [[noreturn]] static void refuser(const std::string& quoi) {
        throw Erreur("Recherche trop vaste pour être menée à bien (" + quoi +
                     ") : ajoutez des contraintes ou vérifiez les groupes et les maxima des "
                     "niveaux.");
    }

    LimitesComptage limites_;
    std::uint64_t etapes_ = 0;
};

}  // namespace moteur

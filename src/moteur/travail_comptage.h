#pragma once

#include <cstdint>
#include <string>

#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/table_solutions.h"

namespace moteur {

// What the count tables have used so far, against the limits: beyond them the search is
// refused with a clear message rather than left to run for minutes. A stop asked for ends the
// work at the next steps counted.
class Travail {
  public:
    explicit Travail(LimitesComptage limites = {}) : limites_(limites) {}

    void etapes(std::uint64_t n) {
        if (limites_.arret.stop_requested()) throw Annulation();
        etapes_ += n;
        if (etapes_ > limites_.etapes)
            refuser("plus de " + nombres::entier(static_cast<std::int64_t>(limites_.etapes)) +
                    " étapes de calcul");
    }
    void memoire(std::uint64_t octets) const {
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

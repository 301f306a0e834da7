/*
 * Readies the data before solutions are counted or listed, and answers the cases that need no
 * search. The emptiness test reads the lists as normalising leaves them, so normalising comes
 * first.
 */
#include "moteur/tables/donnees.h"

#include <algorithm>
#include <stdexcept>

namespace moteur::tables {

namespace {

class SourceVide final : public ListeSolutions::Source {
  public:
    Nombre taille() const override { return 0; }
    Solution solution(const Nombre&) const override {
        throw std::out_of_range("indice de solution hors limites");
    }
};

}  // namespace

void normaliser(DonneesSolutions& d) {
    for (auto& liste : d.affectations) {
        std::sort(liste.begin(), liste.end());
        // unique drops only adjacent repeats, hence the sort before it.
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
        // This can leave a teacher's list empty, which vide_d_emblee then reports.
        std::erase_if(liste, [&](const std::vector<std::int64_t>& a) {
            for (std::size_t n = 0; n < a.size(); ++n)
                if (a[n] < 0 || a[n] > d.effectifs[n]) return true;
            return false;
        });
    }
}

bool vide_d_emblee(const DonneesSolutions& d) {
    for (const auto& liste : d.affectations)
        if (liste.empty()) return true;
    for (std::size_t n = 0; n < d.effectifs.size(); ++n) {
        std::int64_t possible = 0;
        for (const auto& liste : d.affectations) {
            std::int64_t grand = 0;
            for (const auto& a : liste) grand = std::max(grand, a[n]);
            possible += grand;
        }
        if (d.effectifs[n] < 0 || d.effectifs[n] > possible) return true;
    }
    // Not a proof that a solution exists, since each level is judged alone: one teacher offering
    // {2, 0} or {0, 2} passes for groups {2, 2}, yet cannot cover both.
    return false;
}

Symetries symetries_de(const DonneesSolutions& d,
                       const std::vector<std::vector<VecteurCouts>>* couts) {
    return trouver_symetries(d.affectations, d.heures, d.effectifs, couts);
}

std::shared_ptr<const ListeSolutions::Source> source_vide() {
    return std::make_shared<const SourceVide>();
}

}  // namespace moteur::tables

/*
 * Computes the hours, level counts and comparison keys of assignments from the level tables of the
 * shared state. The service check adds up the hours with total_heures, then hands the sum to
 * horaire_respecte.
 */
#include "moteur/departement/calcul.h"

#include <algorithm>

#include "moteur/departement/etat.h"

namespace moteur {

double total_heures(const AffectationEnseignant& grp) {
    double total = 0.0;
    // Adding in level order gives equal counts the same floating-point sum, whatever the order of
    // the entries; the comparison with the service is exact.
    for (const auto& niveau : etat().niveaux) {
        const std::int64_t* nombre = grp.chercher(niveau);
        total += horaire_volume(niveau) * static_cast<double>(nombre ? *nombre : 0);
    }
    return total;
}

std::int64_t nb_niveaux_utilises(const AffectationEnseignant& grp) {
    return std::count_if(grp.begin(), grp.end(), [](const auto& e) { return e.second > 0; });
}

bool horaire_respecte(std::pair<double, double> horaire, double total) {
    const auto [base, sup] = horaire;
    // With HP 18 and HSA 2, totals from 18 to 20 pass; with HSA 0, 18 alone does.
    if (sup == 0.0) return total == base;
    return base <= total && total <= base + sup;
}

bool verifier_horaire(const std::string& nom, const AffectationEnseignant& grp) {
    const auto fiche = fiche_enseignant(nom);
    if (!fiche) return true;
    return horaire_respecte(fiche->horaire, total_heures(grp));
}

CleSolution solution_to_tuple(const Solution& sol,
                              const std::optional<std::vector<std::string>>& enseignants_liste) {
    const auto& liste = enseignants_liste ? *enseignants_liste : etat().enseignants;
    const auto& niveaux = etat().niveaux;
    CleSolution cle;
    cle.reserve(liste.size());
    for (const auto& nom : liste) {
        LigneCle ligne{nom, {}};
        const AffectationEnseignant* grp = sol.chercher(nom);
        for (const auto& niveau : niveaux) {
            // A missing teacher or level reads as 0, so an explicit zero and an absent entry give
            // the same key.
            const std::int64_t* nombre = grp ? grp->chercher(niveau) : nullptr;
            ligne.second.push_back(nombre ? *nombre : 0);
        }
        cle.push_back(std::move(ligne));
    }
    // std::string compares bytes; UTF-8 byte order is code point order.
    std::sort(cle.begin(), cle.end());
    return cle;
}

}  // namespace moteur

/*
 * Gathers levels, teachers, assignments and services into one structure, with the per-teacher
 * lists all reordered by the same permutation so that a rank means the same teacher in each.
 */
#include "moteur/tables/donnees_comptage.h"

#include <algorithm>
#include <numeric>

namespace moteur {

DonneesSolutions donnees_comptage(const NiveauxLus& niveaux, const std::vector<std::string>& noms,
                                  std::vector<Affectations> affectations,
                                  const std::vector<Service>& services,
                                  std::vector<std::size_t>* positions) {
    // Counted and listed in canonical order: teachers by name.
    std::vector<std::size_t> par_nom(noms.size());
    std::iota(par_nom.begin(), par_nom.end(), std::size_t{0});
    // Teachers with equal names come out in no guaranteed order.
    std::sort(par_nom.begin(), par_nom.end(),
              [&](std::size_t a, std::size_t b) { return noms[a] < noms[b]; });
    DonneesSolutions donnees;
    donnees.niveaux = niveaux.noms;
    donnees.effectifs = niveaux.effectifs;
    donnees.heures = niveaux.heures;
    if (positions) positions->assign(noms.size(), 0);
    for (std::size_t rang = 0; rang < par_nom.size(); ++rang) {
        const std::size_t i = par_nom[rang];
        donnees.enseignants.push_back(noms[i]);
        // Each i occurs once in the permutation, so no list is read after being moved from.
        donnees.affectations.push_back(std::move(affectations[i]));
        donnees.services.push_back(services[i].value_or(FicheEnseignant{}.horaire));
        // The inverse permutation: names {C, A, B} give par_nom {1, 2, 0} and positions {2, 0, 1}.
        if (positions) (*positions)[i] = rang;
    }
    return donnees;
}

}  // namespace moteur

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/detail_solution.h"
#include "moteur/types.h"
#include "moteur/vue/vue_solutions.h"

// Distributions side by side ("⚖️ Comparer"): a column group per distribution, the cells where
// they disagree, each teacher's hours and number of levels, and the values of the sort
// criteria. Shown by the window and printed on one page.
namespace rapports {

// A distribution to compare: a kept one under its name, or the one on screen.
struct Candidat {
    std::string nom;
    moteur::Solution repartition;
    // The order it was kept under, or that of the view it is shown in; none for the canonical
    // order.
    std::vector<moteur::Tri> criteres = {};
};

// One teacher over the distributions.
struct LigneComparee {
    std::string enseignant;
    std::vector<LigneDetail> par_candidat;  // groups per level, hours, mark, number of levels
    std::vector<bool> differe;              // per level: the distributions do not all agree
    bool heures_differentes = false;
    bool nb_niveaux_differents = false;
};

// One sort criterion's value for each distribution (lower is better).
struct CritereCompare {
    moteur::Tri tri = moteur::Tri::niveaux;
    std::vector<std::int64_t> valeurs;
    bool differe = false;
};

struct Comparaison {
    std::vector<std::string> noms;  // of the distributions, in order
    std::vector<std::string> niveaux;
    // The teachers of `enseignants`, then those that only a distribution holds (a kept one may
    // name a teacher who has left), in the order met.
    std::vector<LigneComparee> lignes;
    // The criteria that weigh the distribution alone (moteur::CRITERES), then each criterion of
    // a compared distribution's order that weighs the wishes or the reference, when there are
    // some to weigh.
    std::vector<CritereCompare> criteres;
};

// The distributions side by side over the levels `niveaux` (their hours are the engine's, read
// as the sort criteria read them) and the teachers' services `horaires` (a teacher without one
// is weighed with the default service, as the search weighs it). A criterion adds up over the
// teachers a distribution holds; the wishes' and the reference's weigh those of `parametres`,
// as the view's sort does. Raises moteur::Erreur when a level's hours are not a number.
Comparaison comparer(const std::vector<Candidat>& candidats,
                     const std::vector<std::string>& enseignants,
                     const std::vector<std::string>& niveaux, const Horaires& horaires,
                     const moteur::ParametresCriteres& parametres = {});

}  // namespace rapports

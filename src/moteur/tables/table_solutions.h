#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "moteur/liste_solutions.h"

namespace moteur {

// What the list of solutions is built from; the list keeps its own copy of all of it.
struct DonneesSolutions {
    std::vector<std::string> niveaux;
    std::vector<std::int64_t> effectifs;  // groups to cover, per level
    // Teachers in ascending name order (byte order), and for each, its admissible assignments
    // as counts in level order.
    std::vector<std::string> enseignants;
    std::vector<std::vector<std::vector<std::int64_t>>> affectations;
    // Hours of one group, per level, and each teacher's service (HP, HSA): what the sorting
    // criteria weigh, and the hours bound the count prunes with. May be empty: the count is the
    // same, only slower on departments with levels of different hours.
    std::vector<double> heures;
    std::vector<std::pair<double, double>> services;
};

// The solution that gives each teacher j its assignment d.affectations[j][choix[j]]: every
// teacher of `d` in order, each with every level of `d` in order.
template <typename Choix>
Solution solution_des_choix(const DonneesSolutions& d, const Choix& choix) {
    Solution sol;
    for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
        const auto& a = d.affectations[j][choix[j]];
        AffectationEnseignant& grp = sol[d.enseignants[j]];
        for (std::size_t n = 0; n < d.niveaux.size(); ++n) grp[d.niveaux[n]] = a[n];
    }
    return sol;
}

// The most work the count may take before the search is refused (Erreur) rather than left to
// run for minutes or to exhaust memory: steps through the tables and bytes of the tables. The
// heaviest benchmark department counted takes about 110 million steps and 130 MB.
struct LimitesComptage {
    std::uint64_t etapes = 2'000'000'000;
    std::uint64_t octets = std::uint64_t{1} << 30;
    // The narrowest width of the counts, in bits (64, 128, 256, 512; 0: numbers of any size).
    // Wider counts give the same results, more slowly: tests make every width run on small
    // departments.
    unsigned largeur_min = 64;
    // The memory the count may take to note each state's children on the way down, so that
    // the values come up without trying the assignments again; beyond it, the last layers try
    // them again. Tests make it small so that both ways run.
    std::uint64_t octets_liens = std::uint64_t{128} << 20;
    // A sort whose criteria tell levels apart takes the states of its tables one by one, best
    // first (see tables/region_couts.h): up to about this many before it builds the tables of
    // every state instead (when many solutions tie), and at least `pas_region` more each time
    // its walk goes further. Tests make them small so that every way runs.
    std::size_t etats_region = 16384;
    std::size_t pas_region = 1024;
    // The solutions such a sort walks to at once, so that its tables widen for them there
    // (the results window shows 100), rather than when they are read.
    std::uint64_t solutions_preparees = 100;
    // The work an exact count may take (steps, bytes) before the solutions are left to a
    // depth-first search with an estimate of their number; 0: the count goes on up to the
    // limits above. A step is one assignment tried on a state: 10^8 of them take about a
    // second on an ordinary laptop; the count gives up as soon as it foresees more than the
    // budget, which it does within its first eighth.
    std::uint64_t budget_etapes = 0;
    std::uint64_t budget_octets = 0;
    // Asked to stop (the user's "Annuler"): the work ends with Annulation at its next steps.
    std::stop_token arret{};

    // The limits of a search started by the user: exact within the budget, a search beyond.
    static LimitesComptage avec_budget() {
        LimitesComptage l;
        l.budget_etapes = 200'000'000;
        l.budget_octets = std::uint64_t{400} << 20;
        return l;
    }
};

// The solutions: one assignment per teacher, every level's groups covered exactly. Listed in
// ascending order of their canonical keys. The number of solutions is counted at once, exactly,
// whatever its size; each solution is rebuilt when it is asked for. When the count would take
// more than the limits' budget, the list is that of a depth-first search instead: its
// solutions come in the same order as they are found, its number is an estimate
// (ListeSolutions::exacte() is false).
ListeSolutions construire_liste_solutions(DonneesSolutions donnees, LimitesComptage limites = {});

}  // namespace moteur

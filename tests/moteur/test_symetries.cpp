// Departments of many similar levels (up to 12, some of them alike for every teacher, some told
// apart by one teacher's own maximum) against a brute force: every solution enumerated, in
// canonical order (toutes_les_solutions). The count tables store such remainders in canonical form
// and group the assignments that permutations of equal counts map onto each other; the search
// tier walks them depth first: both must give exactly the brute force's solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "moteur/erreur.h"
#include "moteur/tables/source_explorable.h"
#include "moteur/tables/source_parcourue.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/vue/rang_solution.h"
#include "moteur/vue/vue_solutions.h"
#include "outils_moteur.h"

namespace {

using Affectation = std::vector<std::int64_t>;
using Choix = std::vector<std::size_t>;

constexpr int NB_DEPARTEMENTS = 300;
constexpr std::uint64_t GRAINE = 0x53796d6574726965ull;

// A department: levels of a few hours (so that many share theirs), each teacher taking a total
// of groups among two, at most `max` of a level and `limite` levels; one teacher in three has a
// maximum of its own on one level, which tells that level apart from its class from that
// teacher on.
moteur::DonneesSolutions departement(std::mt19937_64& alea) {
    const auto entre = [&](int a, int b) { return a + static_cast<int>(alea() % (b - a + 1)); };
    moteur::DonneesSolutions d;
    const int l = entre(2, 12), k = entre(2, 4);
    std::vector<int> maxima;
    for (int n = 0; n < l; ++n) {
        d.niveaux.push_back("N" + std::to_string(n));
        d.heures.push_back(std::vector<double>{2.0, 3.0, 3.0, 4.0}[alea() % 4]);
        maxima.push_back(entre(1, 2));
    }
    std::vector<std::int64_t> effectifs(static_cast<std::size_t>(l), 0);
    for (int e = 0; e < k; ++e) {
        d.enseignants.push_back("E" + std::to_string(e));
        d.services.emplace_back(6.0, 2.0);
        const int total = entre(1, 2), limite = entre(1, 2);
        std::vector<int> plafonds = maxima;
        if (entre(0, 2) == 0) plafonds[static_cast<std::size_t>(entre(0, l - 1))] = entre(0, 1);
        // Every vector within the maxima, of `total` or `total + 1` groups on at most `limite`
        // levels, in ascending order.
        std::vector<Affectation> liste;
        Affectation a(static_cast<std::size_t>(l), 0);
        const auto remplir = [&](auto&& soi, std::size_t n, int somme, int niveaux) -> void {
            if (n == a.size()) {
                if (somme == total || somme == total + 1) liste.push_back(a);
                return;
            }
            for (int v = 0; v <= plafonds[n] && somme + v <= total + 1; ++v) {
                if (v > 0 && niveaux == limite) break;
                a[n] = v;
                soi(soi, n + 1, somme + v, niveaux + (v > 0));
            }
            a[n] = 0;
        };
        remplir(remplir, 0, 0, 0);
        // The groups to cover: one assignment of each teacher, so that solutions often exist.
        if (!liste.empty()) {
            const Affectation& pris = liste[alea() % liste.size()];
            for (std::size_t n = 0; n < pris.size(); ++n) effectifs[n] += pris[n];
        }
        d.affectations.push_back(std::move(liste));
    }
    if (entre(0, 9) == 0) effectifs[0] += 1;  // now and then no solution
    d.effectifs = effectifs;
    return d;
}

moteur::Solution solution_de(const moteur::DonneesSolutions& d, const Choix& choix) {
    moteur::Solution s;
    for (std::size_t j = 0; j < choix.size(); ++j)
        for (std::size_t n = 0; n < d.niveaux.size(); ++n)
            s[d.enseignants[j]][d.niveaux[n]] = d.affectations[j][choix[j]][n];
    return s;
}

std::int64_t niveaux_utilises(const moteur::DonneesSolutions& d, const Choix& choix) {
    std::int64_t total = 0;
    for (std::size_t j = 0; j < choix.size(); ++j)
        for (const std::int64_t v : d.affectations[j][choix[j]]) total += v > 0;
    return total;
}

moteur::VueSolutions vue_de(const moteur::DonneesSolutions& d, moteur::LimitesComptage limites) {
    return moteur::VueSolutions(
        moteur::construire_liste_solutions(d, limites)
            .avec_donnees(std::make_shared<const moteur::DonneesSolutions>(d)));
}

// Per teacher and level, the number of solutions for each number of groups.
std::vector<std::vector<std::map<std::int64_t, std::uint64_t>>> synthese_brute(
    const moteur::DonneesSolutions& d, const std::vector<Choix>& solutions) {
    std::vector<std::vector<std::map<std::int64_t, std::uint64_t>>> s(
        d.enseignants.size(), std::vector<std::map<std::int64_t, std::uint64_t>>(d.niveaux.size()));
    for (const Choix& c : solutions)
        for (std::size_t j = 0; j < c.size(); ++j)
            for (std::size_t n = 0; n < d.niveaux.size(); ++n)
                ++s[j][n][d.affectations[j][c[j]][n]];
    return s;
}

TEST(Symetries, TablesCommeLaForceBrute) {
    std::mt19937_64 alea(GRAINE);
    int avec_solutions = 0;
    for (int i = 0; i < NB_DEPARTEMENTS; ++i) {
        const moteur::DonneesSolutions d = departement(alea);
        const std::string contexte = "département " + std::to_string(i);
        const std::vector<Choix> attendues = toutes_les_solutions(d);
        moteur::VueSolutions vue = vue_de(d, {});
        ASSERT_TRUE(vue.exacte()) << contexte;
        ASSERT_EQ(vue.size(), attendues.size()) << contexte;
        if (attendues.empty()) continue;
        ++avec_solutions;
        // Solutions in order, some out of order, and their ranks.
        for (std::size_t s = 0; s < attendues.size(); s += 1 + s / 7) {
            ASSERT_EQ(vue.liste()[s], solution_de(d, attendues[s])) << contexte << " n° " << s;
            EXPECT_EQ(moteur::rang_solution(vue.toutes(), solution_de(d, attendues[s])),
                      moteur::Nombre(static_cast<unsigned long>(s)))
                << contexte;
        }
        // The synthesis.
        const auto brute = synthese_brute(d, attendues);
        const moteur::Synthese& synthese = vue.synthese();
        for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
            for (std::size_t n = 0; n < d.niveaux.size(); ++n) {
                std::vector<std::pair<std::int64_t, moteur::Nombre>> cellule;
                for (const auto& [v, nb] : brute[j][n])
                    cellule.emplace_back(v, moteur::Nombre(static_cast<unsigned long>(nb)));
                ASSERT_EQ(synthese.cases[j][n].solutions, cellule)
                    << contexte << " " << j << " " << n;
            }
        }
        // A pin on the last teacher (every table before it counted again).
        const std::size_t dernier = d.enseignants.size() - 1;
        const Choix& temoin = attendues[alea() % attendues.size()];
        const std::size_t n = alea() % d.niveaux.size();
        const std::int64_t v = d.affectations[dernier][temoin[dernier]][n];
        vue.fixer({d.enseignants[dernier], d.niveaux[n], v});
        std::vector<Choix> epinglees;
        for (const Choix& c : attendues)
            if (d.affectations[dernier][c[dernier]][n] == v) epinglees.push_back(c);
        ASSERT_EQ(vue.size(), epinglees.size()) << contexte;
        for (std::size_t s = 0; s < std::min<std::size_t>(epinglees.size(), 20); ++s)
            ASSERT_EQ(vue.liste()[s], solution_de(d, epinglees[s])) << contexte;
        // Sorted by the number of levels, ties in canonical order.
        vue.trier(moteur::Tri::niveaux);
        std::stable_sort(epinglees.begin(), epinglees.end(), [&](const Choix& a, const Choix& b) {
            return niveaux_utilises(d, a) < niveaux_utilises(d, b);
        });
        for (std::size_t s = 0; s < std::min<std::size_t>(epinglees.size(), 20); ++s) {
            ASSERT_EQ(vue.liste()[s], solution_de(d, epinglees[s])) << contexte;
            EXPECT_EQ(vue.critere(s), niveaux_utilises(d, epinglees[s])) << contexte;
        }
        const std::int64_t meilleur = niveaux_utilises(d, epinglees.front());
        const auto nb = std::count_if(epinglees.begin(), epinglees.end(), [&](const Choix& c) {
            return niveaux_utilises(d, c) == meilleur;
        });
        EXPECT_EQ(vue.meilleurs(),
                  (moteur::Meilleurs{{meilleur}, moteur::Nombre(static_cast<unsigned long>(nb))}))
            << contexte;
    }
    EXPECT_GT(avec_solutions, NB_DEPARTEMENTS / 2);
}

// With no budget for the count, the solutions come from the depth-first search: the same ones
// in the same order, an estimate of their number near the true one, pins searched, and the
// synthesis's numbers those of the solutions.
TEST(Symetries, RechercheEnProfondeurCommeLaForceBrute) {
    std::mt19937_64 alea(GRAINE + 1);
    moteur::LimitesComptage sans_budget;
    sans_budget.budget_etapes = 1;
    for (int i = 0; i < NB_DEPARTEMENTS / 3; ++i) {
        const moteur::DonneesSolutions d = departement(alea);
        const std::string contexte = "département " + std::to_string(i);
        const std::vector<Choix> attendues = toutes_les_solutions(d);
        moteur::VueSolutions vue = vue_de(d, sans_budget);
        for (std::size_t s = 0; s < std::min<std::size_t>(attendues.size(), 40); ++s) {
            ASSERT_TRUE(vue.liste().existe(s)) << contexte;
            ASSERT_EQ(vue.liste()[s], solution_de(d, attendues[s])) << contexte << " n° " << s;
        }
        if (attendues.size() <= 40) {
            EXPECT_FALSE(vue.liste().existe(attendues.size())) << contexte;
            EXPECT_TRUE(vue.exacte()) << contexte;  // every solution found: the count is known
            EXPECT_EQ(vue.size(), attendues.size()) << contexte;
            continue;
        }
        EXPECT_FALSE(vue.exacte()) << contexte;
        const auto estimation = vue.liste().estimation();
        ASSERT_TRUE(estimation) << contexte;
        const double n = static_cast<double>(attendues.size());
        EXPECT_GT(*estimation, n / 2) << contexte;
        EXPECT_LT(*estimation, n * 2) << contexte;
        EXPECT_THROW(vue.trier(moteur::Tri::niveaux), moteur::Erreur);
        // The numbers found per cell are those of the solutions, every other shown impossible.
        const auto brute = synthese_brute(d, attendues);
        const moteur::Synthese& synthese = vue.synthese();
        for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
            for (std::size_t l = 0; l < d.niveaux.size(); ++l) {
                std::vector<std::int64_t> valeurs;
                for (const auto& [v, nb] : brute[j][l]) valeurs.push_back(v);
                EXPECT_EQ(synthese.cases[j][l].valeurs, valeurs) << contexte;
                EXPECT_TRUE(synthese.cases[j][l].determinee) << contexte;
            }
        }
        // A pin, searched for.
        const Choix& temoin = attendues[alea() % attendues.size()];
        const std::size_t j = alea() % d.enseignants.size(), l = alea() % d.niveaux.size();
        const std::int64_t v = d.affectations[j][temoin[j]][l];
        vue.fixer({d.enseignants[j], d.niveaux[l], v});
        std::vector<Choix> epinglees;
        for (const Choix& c : attendues)
            if (d.affectations[j][c[j]][l] == v) epinglees.push_back(c);
        for (std::size_t s = 0; s < std::min<std::size_t>(epinglees.size(), 20); ++s)
            ASSERT_EQ(vue.liste()[s], solution_de(d, epinglees[s])) << contexte;
    }
}

// Beyond the exact count, solutions drawn at random find the numbers of each cell at little
// cost: with steps for a few searches pinned on a number only, every number found is one of
// the solutions', and nearly every cell has all of them.
TEST(Symetries, TiragesAuHasardTrouventLesNombresDesCases) {
    std::mt19937_64 alea(GRAINE + 2);
    moteur::LimitesComptage sans_budget;
    sans_budget.budget_etapes = 1;
    std::size_t cases = 0, completes = 0;
    for (int i = 0; i < NB_DEPARTEMENTS / 3; ++i) {
        const moteur::DonneesSolutions d = departement(alea);
        const std::string contexte = "département " + std::to_string(i);
        const std::vector<Choix> attendues = toutes_les_solutions(d);
        if (attendues.size() <= 40) continue;  // the depth-first search finds them all
        moteur::VueSolutions vue = vue_de(d, sans_budget);
        const auto source =
            std::dynamic_pointer_cast<const moteur::SourceParcourue>(vue.liste().source());
        ASSERT_NE(source, nullptr) << contexte;
        const auto valeurs = source->valeurs_possibles(40'000);
        const auto brute = synthese_brute(d, attendues);
        for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
            for (std::size_t l = 0; l < d.niveaux.size(); ++l) {
                std::vector<std::int64_t> toutes;
                for (const auto& [v, nb] : brute[j][l]) toutes.push_back(v);
                for (const std::int64_t v : valeurs[j][l].valeurs)
                    EXPECT_EQ(brute[j][l].count(v), 1u) << contexte << ", " << v;
                ++cases;
                completes += valeurs[j][l].valeurs == toutes;
            }
        }
    }
    EXPECT_GT(cases, 100u);
    EXPECT_GE(completes, cases * 95 / 100);
}

// A collège of `enseignants` teachers of 18 h + 2 h: 6e of 4.5 h, 5e, 4e and 3e of 3.5 h, at
// most 3 groups of a level and 3 levels per teacher, 5 groups of each level per 4 teachers.
moteur::DonneesSolutions college(int enseignants) {
    moteur::DonneesSolutions d;
    d.niveaux = {"6e", "5e", "4e", "3e"};
    d.heures = {4.5, 3.5, 3.5, 3.5};
    d.effectifs.assign(4, enseignants * 5 / 4);
    std::vector<Affectation> liste;
    for (std::int64_t a = 0; a < 4 * 4 * 4 * 4; ++a) {
        const Affectation v = {a % 4, a / 4 % 4, a / 16 % 4, a / 64};
        const double heures = 4.5 * v[0] + 3.5 * (v[1] + v[2] + v[3]);
        if (heures >= 18 && heures <= 20 && std::count(v.begin(), v.end(), 0) >= 1)
            liste.push_back(v);
    }
    for (int e = 0; e < enseignants; ++e) {
        d.enseignants.push_back("E" + std::to_string(100 + e));
        d.affectations.push_back(liste);
        d.services.emplace_back(18, 2);
    }
    return d;
}

// Beyond the exact count, the estimate of the solutions of many teachers stays near their true
// number: with even draws, the random descents came out far too low there (60 teachers: 40
// times too low), the solutions gathering under the choices that leave the levels balanced.
TEST(Symetries, EstimationDeNombreusesSolutionsProcheDuCompteExact) {
    moteur::LimitesComptage sans_budget;
    sans_budget.budget_etapes = 1;
    for (const int enseignants : {40, 60}) {
        SCOPED_TRACE(enseignants);
        const moteur::DonneesSolutions d = college(enseignants);
        const double exact = moteur::construire_liste_solutions(d).size().get_d();
        const moteur::ListeSolutions liste = moteur::construire_liste_solutions(d, sans_budget);
        ASSERT_FALSE(liste.exacte());
        ASSERT_TRUE(liste.estimation());
        EXPECT_GT(*liste.estimation(), exact * 0.8);
        EXPECT_LT(*liste.estimation(), exact * 1.25);
    }
}

}  // namespace

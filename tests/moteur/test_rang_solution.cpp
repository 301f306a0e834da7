// The rank of a given distribution (the inverse of listing solution i, from the count tables)
// and the check of a kept distribution against a search.
#include <gtest/gtest.h>

#include <random>

#include "instances_aleatoires.h"
#include "moteur/departement/calcul.h"
#include "moteur/recherche.h"
#include "moteur/vue/rang_solution.h"
#include "moteur/vue/verification_repartition.h"
#include "outils_moteur.h"
#include "recherche_simple.h"
#include "support/departements.h"

using moteur::Nombre;
using moteur::Solution;

namespace {

constexpr int NB_INSTANCES = 600;
// A fixed seed draws the same sequence on each run, so a failure can be replayed and the minimum
// counts at the end of the test stay meaningful.
constexpr std::uint64_t GRAINE = 0x52616e67;

class RangSolution : public MoteurPropre {};

// The reason given when no single constraint is broken and the distribution is still not in the
// list. The random test provokes it on purpose with an empty list, and requires that it never
// stands in for a real constraint.
const std::string HORS_RECHERCHE =
    "Cette répartition ne fait pas partie des solutions de la recherche.";

// A copy of `s` with one count changed: a teacher's level moved by -1, +1, or set to 0..4.
Solution perturbee(const Solution& s, std::mt19937_64& alea) {
    // Works on a copy, since the caller goes on using its list. There must be at least one
    // teacher, and the one drawn must have at least one level: the draws are taken modulo these
    // sizes, and a modulo by zero is undefined.
    Solution p = s;
    auto e = p.begin();
    std::advance(e, static_cast<long>(alea() % p.size()));
    auto n = e->second.begin();
    std::advance(n, static_cast<long>(alea() % e->second.size()));
    switch (alea() % 3) {
        case 0:
            n->second -= 1;
            break;
        case 1:
            n->second += 1;
            break;
        default:
            // The draw can give the count already there, for instance 2 again, and then the copy
            // equals the original. The caller therefore looks the result up instead of assuming
            // that it is no solution.
            n->second = static_cast<std::int64_t>(alea() % 5);
    }
    // Lowering a count of 0 gives -1; it becomes 1, which keeps the count non-negative and still
    // different from the original.
    if (n->second < 0) n->second = 1;
    return p;
}

}  // namespace

// Every solution's rank is its index; a changed solution has a rank exactly when the plain
// search finds it, and then the rank of its key among the plain search's sorted keys. A
// distribution that is no solution names the constraint it breaks, and one that is a solution
// breaks none of them (checked against an empty list, which makes no rank).
TEST_F(RangSolution, InverseDeLaListeContreLaRechercheSimple) {
    std::mt19937_64 alea(GRAINE);
    int instances = 0, solutions = 0, refusees = 0, retrouvees = 0;
    for (int i = 0; i < NB_INSTANCES; ++i) {
        const InstanceAleatoire inst = instance_aleatoire(alea);
        // The state is global to the engine, so it is cleared and loaded before either search;
        // both then read the same department.
        moteur::reinitialiser_etat();
        moteur::charger_donnees(inst.document);
        std::set<moteur::CleSolution> attendues;
        moteur::ListeSolutions liste;
        try {
            attendues = simple::rechercher_solutions(inst.contraintes, inst.souhaits, inst.limites,
                                                     inst.liste);
            liste = moteur::rechercher_solutions(inst.contraintes, inst.souhaits, inst.limites,
                                                 inst.liste);
        } catch (const moteur::Erreur&) {
            // An instance that a search refuses with an error is left out, as is one without
            // solutions below. Neither is counted, which is why the test ends by requiring a
            // minimum number of instances.
            continue;
        }
        if (attendues.empty()) continue;
        ++instances;
        // Without an explicit list the search uses the engine's teachers. The key of a changed
        // solution has to be built from the same teachers, or it could not be compared with the
        // keys in the set.
        const auto liste_enseignants = inst.liste.value_or(moteur::etat().enseignants);
        const auto verifier = [&](const Solution& s, const moteur::ListeSolutions& toutes) {
            return moteur::verifier_repartition(s, toutes, inst.contraintes, inst.souhaits,
                                                inst.limites, inst.liste);
        };
        ASSERT_EQ(liste.size(), attendues.size());
        for (std::uint64_t k = 0; k < liste.size(); ++k) {
            const Solution s = liste[k];
            // rang_solution counts from 0 like the list index, while the rank in verifier's
            // result, checked just below, counts from 1: solution 0 has rang 1.
            ASSERT_EQ(moteur::rang_solution(liste, s), Nombre(k)) << inst.description();
            ++solutions;
            if (k % 5 == 0) {
                EXPECT_EQ(verifier(s, liste).rang, Nombre(k + 1));
                // With an empty list no rank can be found, so the answer depends on the constraint
                // checks alone. A real solution must pass them all and end with the general
                // reason; any other text would mean that a check contradicts the search.
                EXPECT_EQ(verifier(s, moteur::ListeSolutions::depuis({})).raison, HORS_RECHERCHE)
                    << inst.description();
            }

            if (s.empty() || s.begin()->second.empty()) continue;  // nothing to change
            const Solution p = perturbee(s, alea);
            const auto cle = moteur::solution_to_tuple(p, liste_enseignants);
            const auto trouvee = attendues.find(cle);
            const auto rang = moteur::rang_solution(liste, p);
            if (trouvee == attendues.end()) {
                ASSERT_EQ(rang, std::nullopt) << inst.description();
                const auto refus = verifier(p, liste);
                EXPECT_FALSE(refus.valide());
                EXPECT_NE(refus.raison, HORS_RECHERCHE) << inst.description();
                ++refusees;
            } else {
                // The set is sorted by key, so the number of elements before the match is its
                // 0-based rank. This holds only because the list follows the same key order.
                ASSERT_EQ(rang, Nombre(std::distance(attendues.begin(), trouvee)));
                ++retrouvees;
            }
        }
    }
    // These floors keep the test from passing while checking almost nothing: more than 150 of the
    // 600 instances must have solutions, and both outcomes for changed solutions must occur often
    // enough.
    EXPECT_GT(instances, NB_INSTANCES / 4);
    EXPECT_GT(refusees, 500);
    EXPECT_GT(retrouvees, 20);
    std::cout << instances << " instances, " << solutions << " rangs, " << refusees
              << " répartitions refusées, " << retrouvees << " retrouvées\n";
}

namespace {

// The department of A and B. Kept: A and B with 2 groups of each, the second of the three
// solutions.
class VerificationRepartition : public MoteurPropre {
  protected:
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(departements::A_ET_B);
        liste = {"A", "B"};
        contraintes = sans_contraintes({"A", "B", "C"});
        // C gets its entries although it is not in the list, so that a case can add it to the team
        // without a missing entry. Only these three names are reset in the two maps: a case that
        // added another name would leave it behind for the next ones.
        for (const char* e : {"A", "B", "C"}) {
            souhaits[e] = std::nullopt;
            limites[e] = 3;
        }
    }

    moteur::EtatRepartition verifier(const Solution& retenue) const {
        // The search runs again on each call, so the list reflects whatever the case has just
        // changed in the constraints or in the engine's state.
        const auto toutes = moteur::rechercher_solutions(contraintes, souhaits, limites, liste);
        return moteur::verifier_repartition(retenue, toutes, contraintes, souhaits, limites, liste);
    }

  public:
    // Public because the cases' functions receive a VerificationRepartition& inside a test class
    // derived from it, and C++ does not allow protected access through a reference to the base.
    std::vector<std::string> liste;
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
};

const Solution DEUX_ET_DEUX{{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}, {"5e", 2}}}};

}  // namespace

TEST_F(VerificationRepartition, RangOuPremiereContrainteNommee) {
    using moteur::etat;
    using Modif = std::function<void(VerificationRepartition&)>;
    // One change to the department and the exact outcome expected. enseignant and niveau are the
    // teacher and level the refusal must point to, empty when it concerns none; retenue is
    // replaced only where A and B with 2 groups of each cannot show the case.
    struct Cas {
        const char* quoi;
        Modif modifier;
        std::string raison;  // "" : still a solution, of rank 2
        std::optional<std::string> enseignant = std::nullopt, niveau = std::nullopt;
        Solution retenue = DEUX_ET_DEUX;
    } cas[] = {
        {"rien de changé", [](auto&) {}, ""},
        {"maximum de A en 6e abaissé", [](auto& v) { v.contraintes["A"]["6e"].max = 1; },
         "A peut avoir au plus 1 groupe(s) de 6e, la répartition lui en donne 2.", "A", "6e"},
        {"6e interdite à A", [](auto& v) { v.contraintes["A"]["6e"].max = 0; },
         "A ne doit avoir aucun groupe de 6e (maximum 0), la répartition lui en donne 2.", "A",
         "6e"},
        {"B fixé à 3 en 5e",
         [](auto& v) {
             // Equal minimum and maximum are worded as "exactement"; a maximum of 0 has its own
             // wording too, in the case above.
             v.contraintes["B"]["5e"] = {3, 3};
         },
         "B doit avoir exactement 3 groupe(s) de 5e, la répartition lui en donne 2.", "B", "5e"},
        {"maximum par enseignant de la 6e abaissé",
         [](auto&) { etat().max_par_enseignant["6e"] = 1; },
         "Un enseignant peut avoir au plus 1 groupe(s) de 6e, la répartition en donne 2 à A.", "A",
         "6e"},
        {"A limité à un niveau", [](auto& v) { v.limites["A"] = 1; },
         "A peut enseigner au plus 1 niveau(x), la répartition lui en donne 2.", "A"},
        {"HP de A porté à 20",
         [](auto&) {
             etat().data.at("A")->horaire = {20.0, 0.0};
         },
         "A a 18.0 h, son service est de 20.0 h exactement.", "A"},
        {"service de A de 13.5 à 15.5 h",
         [](auto&) {
             // The second figure widens the service into a range: 13.5 + 2.0 gives 15.5 h at most.
             // With 0.0, as in the case before, the hours must match exactly.
             etat().data.at("A")->horaire = {13.5, 2.0};
         },
         "A a 18.0 h, son service va de 13.5 h à 15.5 h.", "A"},
        {"blocs de A de 10 et 8 h",
         [](auto&) {
             // The blocks add up to the right 18 h, but four groups of 4.5 h can never form a
             // block of 10 h. In the next case 13.5 h is three groups and 4.5 h is the fourth, so
             // the distribution stands.
             etat().data.at("A")->contrainte_repartition = {10.0, 8.0};
         },
         "Les groupes de A ne se partagent pas en blocs de 10.0 h et 8.0 h.", "A"},
        {"blocs de A de 13.5 et 4.5 h",
         [](auto&) {
             etat().data.at("A")->contrainte_repartition = {13.5, 4.5};
         },
         ""},
        {"niveau souhaité de B inconnu", [](auto& v) { v.souhaits["B"] = "4e"; },
         "Le niveau souhaité de B (4e) n'est pas un niveau du département.", "B"},
        {"niveau souhaité de B absent de sa part",
         [](auto& v) {
             v.souhaits["B"] = "5e";
             // Both maxima go up to 4 because this distribution gives one teacher all 4 groups of
             // a level; otherwise that limit would be broken as well as the wish under test.
             etat().max_par_enseignant["6e"] = 4;
             etat().max_par_enseignant["5e"] = 4;
         },
         "B doit avoir au moins un groupe de son niveau souhaité (5e).", "B", "5e",
         Solution{{"A", {{"6e", 0}, {"5e", 4}}}, {"B", {{"6e", 4}, {"5e", 0}}}}},
        {"une 6e de plus", [](auto&) { etat().effectifs["6e"] = 5; },
         "Le niveau 6e a 5 groupe(s) à couvrir, la répartition en attribue 4.", std::nullopt, "6e"},
        {"C arrivé dans l'équipe", [](auto& v) { v.liste.push_back("C"); },
         "C ne figure pas dans cette répartition.", "C"},
        {"B parti", [](auto& v) { v.liste = {"A"}; }, "B ne fait plus partie des enseignants.",
         "B"},
        {"niveau disparu", [](auto&) {}, "Le niveau 4e n'existe plus (B en a 1 groupe(s)).", "B",
         "4e", Solution{{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}, {"5e", 2}, {"4e", 1}}}}},
        {"niveau disparu sans groupe", [](auto&) {}, "", std::nullopt, std::nullopt,
         Solution{{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}, {"5e", 2}, {"4e", 0}}}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Cases edit the fixture and the engine's global state, so everything is set up afresh
        // before each one. Without this a lowered maximum would still apply in later cases and
        // change the reason reported first.
        SetUp();
        c.modifier(*this);
        const auto etat_retenue = verifier(c.retenue);
        if (c.raison.empty()) {
            // Rank 2 is "A 2 2, B 2 2", between "A 1 3" and "A 3 1". A vanished level with a count
            // of 0 must not disturb it, whereas a count of 1 is refused.
            EXPECT_EQ(etat_retenue.rang, Nombre(2));
            EXPECT_EQ(etat_retenue.raison, "");
            continue;
        }
        EXPECT_FALSE(etat_retenue.valide());
        EXPECT_EQ(etat_retenue.raison, c.raison);
        EXPECT_EQ(etat_retenue.enseignant, c.enseignant);
        EXPECT_EQ(etat_retenue.niveau, c.niveau);
    }
}

TEST_F(VerificationRepartition, EnseignantSansServiceEnregistre) {
    // Without a record A takes 4 or 5 groups, whatever their hours.
    moteur::etat().data.erase("A");
    // B still needs exactly 4 of the 8 groups, which leaves A with 4, inside its range; the three
    // solutions and their order do not change.
    EXPECT_EQ(verifier(DEUX_ET_DEUX).rang, Nombre(2));
    // Each level is still covered (1 + 3 = 4), but A has too few groups and B, with 6, too many
    // hours. The reason expected is the one about A.
    const auto refus =
        verifier(Solution{{"A", {{"6e", 1}, {"5e", 1}}}, {"B", {{"6e", 3}, {"5e", 3}}}});
    EXPECT_EQ(refus.raison,
              "A n'a pas d'heures enregistrées : il doit avoir 4 ou 5 groupes, la répartition lui "
              "en donne 2.");
}

// Beyond the exact count a solution has no rank: it stays valid and says why; a distribution
// that breaks a constraint is still told which.
TEST_F(VerificationRepartition, SansRangAuDelaDuCompteExact) {
    moteur::LimitesComptage sans_budget;
    // A budget of one step makes the count give up, so the list is no longer exact. The assertion
    // below confirms this before the rest relies on it.
    sans_budget.budget_etapes = 1;
    const auto toutes =
        moteur::rechercher_solutions(contraintes, souhaits, limites, liste, sans_budget);
    ASSERT_FALSE(toutes.exacte());
    const auto solution =
        moteur::verifier_repartition(DEUX_ET_DEUX, toutes, contraintes, souhaits, limites, liste);
    // valide() does not imply a rank: here it is true while rang is empty, so a caller must look
    // at sans_rang before reading the rank.
    EXPECT_TRUE(solution.valide());
    EXPECT_TRUE(solution.sans_rang);
    EXPECT_EQ(solution.rang, std::nullopt);
    EXPECT_EQ(solution.raison,
              "Son rang demande le nombre exact des solutions, hors de portée pour ce "
              "département.");
    // The list from before this change is passed again on purpose: the constraints are checked
    // from the arguments, and a broken one is reported ahead of the lack of an exact count.
    contraintes["A"]["6e"].max = 1;
    const auto refus =
        moteur::verifier_repartition(DEUX_ET_DEUX, toutes, contraintes, souhaits, limites, liste);
    EXPECT_FALSE(refus.valide());
    EXPECT_FALSE(refus.sans_rang);
    EXPECT_EQ(refus.raison,
              "A peut avoir au plus 1 groupe(s) de 6e, la répartition lui en donne 2.");
}

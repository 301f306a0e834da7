// The engine against the plain search, on many small random departments: the same solutions
// (as sets of canonical keys), the same errors, the same possible totals and the same
// assignments in the same order.
#include <gtest/gtest.h>

#include <random>

#include "instances_aleatoires.h"
#include "moteur/affectations/affectations.h"
#include "moteur/departement/calcul.h"
#include "moteur/recherche.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

namespace {

// The minimum counts at the end of the first test are fractions of this number, so they follow it
// when it changes.
constexpr int NB_INSTANCES = 2000;
// A fixed seed makes every run draw the same instances, so the instance number in a failure
// message is enough to find the case again.
constexpr std::uint64_t GRAINE = 0x486f72616c6973;

class Differentiel : public MoteurPropre {};

// What one search produced, either an error text or its solutions. When the search throws, the set
// stays empty because its assignment is never reached.
struct Issue {
    std::string erreur;
    std::set<moteur::CleSolution> solutions;
};

// Only the engine's own error type becomes a result to compare. Another exception passes through
// and fails the test.
template <typename F>
Issue issue_de(F&& f) {
    Issue issue;
    try {
        issue.solutions = f();
    } catch (const moteur::Erreur& e) {
        issue.erreur = e.what();
    }
    return issue;
}

}  // namespace

TEST_F(Differentiel, RechercheIdentiqueALaRechercheSimple) {
    std::mt19937_64 alea(GRAINE);
    int avec_solutions = 0, vides = 0, erreurs = 0, solutions = 0;
    std::size_t plus_grand = 0;
    int manques_ignores = 0;  // missing entries that the search never needs
    for (int i = 0; i < NB_INSTANCES; ++i) {
        const InstanceAleatoire inst = instance_aleatoire(alea);
        // The engine's state is global, so it is reset and reloaded before each instance.
        moteur::reinitialiser_etat();
        moteur::charger_donnees(inst.document);
        // Read after loading, since an instance without its own list falls back on the teachers
        // just loaded. Both searches still receive inst.liste, so their own handling of an absent
        // list is compared too.
        const std::vector<std::string> liste = inst.liste.value_or(moteur::etat().enseignants);

        const Issue attendue = issue_de([&] {
            return simple::rechercher_solutions(inst.contraintes, inst.souhaits, inst.limites,
                                                inst.liste);
        });
        const Issue obtenue = issue_de([&] {
            const auto resultat = moteur::rechercher_solutions(inst.contraintes, inst.souhaits,
                                                               inst.limites, inst.liste);
            std::set<moteur::CleSolution> cles;
            // Each key must be strictly greater than the one before. This also rules out
            // duplicates, which the set alone would silently merge.
            std::optional<moteur::CleSolution> precedente;
            for (std::uint64_t k = 0; k < resultat.size(); ++k) {
                const moteur::Solution sol = resultat[k];
                // Every teacher of the list, in ascending name order, with every level.
                std::vector<std::string> noms;
                for (const auto& [nom, grp] : sol) {
                    noms.push_back(nom);
                    EXPECT_EQ(grp.size(), moteur::etat().niveaux.size());
                }
                // EXPECT rather than ASSERT, because ASSERT returns without a value and this
                // lambda must return the set.
                EXPECT_TRUE(std::is_sorted(noms.begin(), noms.end()));
                EXPECT_EQ(noms.size(), liste.size());
                auto cle = moteur::solution_to_tuple(sol, liste);
                EXPECT_TRUE(!precedente || *precedente < cle) << "ordre canonique, solution " << k;
                // Copied before the next line moves the key away.
                precedente = cle;
                cles.insert(std::move(cle));
            }
            // Asked out of order, the solutions are the same.
            for (std::uint64_t k = resultat.size().get_ui(); k-- > 0;) {
                // Keeps the last solution and those whose index leaves 3 when divided by 7: with
                // 10 solutions, 9 and then 3.
                if (k % 7 != 3 && k + 1 != resultat.size()) continue;
                const auto cle = moteur::solution_to_tuple(resultat[k], liste);
                // The keys came in ascending order, so a solution's index equals its position in
                // the set. A key not found gives the set's size, which no k reaches.
                EXPECT_EQ(std::distance(cles.begin(), cles.find(cle)), static_cast<long>(k));
            }
            return cles;
        });
        // Errors are compared first, since a failed search and one without solutions both have an
        // empty set.
        ASSERT_EQ(obtenue.erreur, attendue.erreur) << "instance " << i << "\n"
                                                   << inst.description();
        ASSERT_EQ(obtenue.solutions, attendue.solutions) << "instance " << i << "\n"
                                                         << inst.description();
        // True when some teacher has no constraints, constraints on fewer levels than the
        // department has, or no entry in the wishes or limits.
        bool manque = false;
        for (const auto& nom : liste) {
            const auto* c = inst.contraintes.chercher(nom);
            manque = manque || !c || c->size() < moteur::etat().niveaux.size() ||
                     !inst.souhaits.contains(nom) || !inst.limites.contains(nom);
        }
        if (manque && attendue.erreur.empty()) ++manques_ignores;
        // The error is tested before the empty set, or failed searches would count as having no
        // solution.
        if (!attendue.erreur.empty())
            ++erreurs;
        else if (attendue.solutions.empty())
            ++vides;
        else
            ++avec_solutions;
        solutions += static_cast<int>(attendue.solutions.size());
        plus_grand = std::max(plus_grand, attendue.solutions.size());
    }
    // The draw covers all three outcomes in earnest.
    EXPECT_GT(avec_solutions, NB_INSTANCES / 4);
    // With 2000 instances, this asks for more than 200 without solutions, and the next line for
    // more than 20 errors. Should the generator drift towards one outcome, these checks fail
    // instead of the comparison quietly losing its worth.
    EXPECT_GT(vides, NB_INSTANCES / 10);
    EXPECT_GT(erreurs, NB_INSTANCES / 100);
    EXPECT_GT(manques_ignores, 5);
    std::cout << avec_solutions << " instances avec solutions (" << solutions
              << " en tout, jusqu'à " << plus_grand << "), " << vides << " sans solution, "
              << erreurs << " en erreur, " << manques_ignores
              << " entrées manquantes jamais atteintes\n";
}

// Works below the search, one teacher at a time, on a different seed from the first test.
TEST_F(Differentiel, AffectationsIdentiquesALEnumerationSimple) {
    std::mt19937_64 alea(GRAINE + 1);
    std::size_t affectations = 0;
    for (int i = 0; i < NB_INSTANCES / 3; ++i) {
        const InstanceAleatoire inst = instance_aleatoire(alea);
        moteur::reinitialiser_etat();
        moteur::charger_donnees(inst.document);
        for (const auto& nom : inst.liste.value_or(moteur::etat().enseignants)) {
            const auto totaux = moteur::get_nb_groupes_possibles(nom);
            ASSERT_EQ(totaux, simple::get_nb_groupes_possibles(nom))
                << nom << ", instance " << i << "\n"
                << inst.description();
            // A teacher without an entry is passed on as having no limit, the same to both sides.
            const auto* limite = inst.limites.chercher(nom);
            for (std::int64_t g = 0; g <= 5; ++g) {
                // Fresh for each total, so when both sides throw, the two lists compare as empty.
                std::vector<moteur::AffectationEnseignant> attendues, obtenues;
                const auto erreur_attendue = erreur_de([&] {
                    attendues = simple::generer_combinaisons_enseignant(
                        nom, g, inst.contraintes, limite ? *limite : std::nullopt);
                });
                const auto erreur_obtenue = erreur_de([&] {
                    obtenues = moteur::generer_combinaisons_enseignant(
                        nom, g, inst.contraintes, limite ? *limite : std::nullopt);
                });
                ASSERT_EQ(erreur_obtenue, erreur_attendue) << nom << ", " << g << " groupes";
                // These are vectors, so the order of the assignments must match as well as their
                // content.
                ASSERT_EQ(obtenues, attendues)
                    << nom << ", " << g << " groupes, instance " << i << "\n"
                    << inst.description();
                affectations += obtenues.size();
            }
        }
    }
    // Guards against a draw in which both sides agree only because they produce next to nothing.
    EXPECT_GT(affectations, 1000u);
}

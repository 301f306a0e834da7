/*
 * Checks the arithmetic on one teacher's assignment (hours, levels used, respect of the timetable)
 * and the conversion of a solution into a comparable key. The functions read levels and teachers
 * from the engine's shared state, so the fixture resets that state and loads a small department
 * before each test, then resets it again afterwards.
 */
#include <gtest/gtest.h>

#include "moteur/departement/calcul.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"

using moteur::AffectationEnseignant;
using moteur::Valeur;

namespace {

class Calcul : public ::testing::Test {
  protected:
    // The three teachers stand for three situations: hours fixed at 18, a range from 18 to 20, and
    // a listed name without any entry.
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(Valeur::parse(R"({
            "niveaux": [
                {"nom": "6e", "heures": 5.5, "groupes": 2, "max_par_enseignant": 3},
                {"nom": "5e", "heures": 4.0, "groupes": 2, "max_par_enseignant": 3},
                {"nom": "x", "heures": 0.1, "groupes": 0, "max_par_enseignant": 3}
            ],
            "enseignants_liste": ["Fixe", "Souple", "Inconnu"],
            "enseignants": {"Fixe": {"hp": "18", "hsa": "0"}, "Souple": {"hp": 18, "hsa": 2}}
        })"));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }
};

}  // namespace

// An unknown level adds no hours but still counts as a level used: 6e and "autre" make 2, while 5e
// at zero groups is left out.
TEST_F(Calcul, TotalEtNombreDeNiveaux) {
    EXPECT_EQ(moteur::total_heures({{"6e", 2}, {"5e", 2}}), 19.0);
    EXPECT_EQ(moteur::total_heures({{"autre", 5}}), 0.0);
    EXPECT_EQ(moteur::total_heures({}), 0.0);
    EXPECT_EQ(moteur::nb_niveaux_utilises({{"6e", 2}, {"5e", 0}, {"autre", 1}}), 2);
}

// Accepted totals run from the first number of the pair to the sum of both, ends included. Souple
// (18, 2) takes 19.0 but neither 17.5 nor 20.5. A teacher without a record passes with any total,
// here 16.5 h.
TEST_F(Calcul, VerifierHoraireSansTolerance) {
    struct Cas {
        const char* nom;
        AffectationEnseignant grp;
        bool attendu;
    } cas[] = {
        {"Fixe", {{"5e", 4}, {"6e", 0}}, false},    // 16.0
        {"Souple", {{"5e", 5}}, true},              // 20.0
        {"Souple", {{"6e", 2}, {"5e", 2}}, true},   // 19.0
        {"Souple", {{"6e", 1}, {"5e", 3}}, false},  // 17.5
        {"Souple", {{"6e", 3}, {"5e", 1}}, false},  // 20.5
        {"Inconnu", {{"6e", 3}}, true},
    };
    for (const auto& c : cas) EXPECT_EQ(moteur::verifier_horaire(c.nom, c.grp), c.attendu) << c.nom;

    EXPECT_TRUE(moteur::horaire_respecte({18.0, 0.0}, 18.0));
    EXPECT_FALSE(moteur::horaire_respecte({18.0, 0.0}, 17.5));
    EXPECT_FALSE(moteur::horaire_respecte({18.0, 0.0}, 18.5));
    // 0.1 × 3 misses 0.3 by a rounding error: the exact test must see it.
    EXPECT_FALSE(moteur::horaire_respecte({0.3, 0.0}, 0.1 + 0.1 + 0.1));
    for (double total : {18.0, 19.5, 20.0})
        EXPECT_TRUE(moteur::horaire_respecte({18.0, 2.0}, total));
    for (double total : {17.5, 20.5}) EXPECT_FALSE(moteur::horaire_respecte({18.0, 2.0}, total));
}

// Upper case sorts before lower case, so "aubert" comes last. The counts follow the order of the
// loaded levels (6e, 5e, x), whatever the order of entries, and a listed teacher missing from the
// solution gets zeros.
TEST_F(Calcul, SolutionToTupleTrieParCodeDeCaractere) {
    const moteur::Solution sol{{"Martin", {{"6e", 1}, {"5e", 2}}}, {"aubert", {{"5e", 1}}}};
    const auto cle =
        moteur::solution_to_tuple(sol, std::vector<std::string>{"Martin", "Aubert", "aubert"});
    const moteur::CleSolution attendu{
        {"Aubert", {0, 0, 0}}, {"Martin", {1, 2, 0}}, {"aubert", {0, 1, 0}}};
    EXPECT_EQ(cle, attendu);
    // Without a list, the engine's teachers.
    EXPECT_EQ(moteur::solution_to_tuple({}).size(), 3u);
}

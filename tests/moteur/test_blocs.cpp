/*
 * Checks the engine's test of whether a teacher's groups can be shared out among blocks of hours,
 * both on hand-worked cases and against a plainer implementation in the `simple` namespace. The
 * fixture loads the levels into the engine state first, because the check receives only level
 * names and counts and takes the hours from there. Fixed cases pin the rules, two tests cover
 * entry order and unknown levels, and a random comparison looks for disagreements between the two
 * implementations.
 */
#include <gtest/gtest.h>

#include <random>

#include "moteur/affectations/blocs.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

using moteur::AffectationEnseignant;

namespace {

class Blocs : public MoteurPropre {
  protected:
    // The small hours 0.1, 0.2 and 0.3 are there for their rounding: their sum depends on the
    // order of addition, which the tests below rely on.
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(R"({"niveaux": [
            {"nom": "a", "heures": 5.5, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "b", "heures": 4.5, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "c", "heures": 4.0, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "d", "heures": 3.3, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "x", "heures": 0.1, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "y", "heures": 0.2, "groupes": 9, "max_par_enseignant": 9},
            {"nom": "z", "heures": 0.3, "groupes": 9, "max_par_enseignant": 9}
        ]})");
    }
};

}  // namespace

TEST_F(Blocs, CasDeReference) {
    struct Cas {
        const char* quoi;
        AffectationEnseignant d;
        std::vector<double> blocs;
        bool attendu;
    } cas[] = {
        {"vide, blocs nuls", {{"a", 0}, {"b", 0}}, {0, 0}, true},
        {"vide, blocs non nuls", {{"a", 0}}, {9, 9}, false},
        {"un groupe de 4.5", {{"b", 1}}, {2, 2.5}, true},
        {"deux groupes, totaux égaux", {{"a", 1}, {"c", 1}}, {4.75, 4.75}, true},
        {"deux groupes, une heure de trop", {{"a", 1}, {"b", 1}}, {4.5, 4.5}, false},
        {"quatre fois 4.5", {{"b", 4}}, {9, 9}, true},
        {"aucun sous-ensemble de 9 h", {{"a", 1}, {"b", 1}, {"c", 2}}, {9, 9}, false},
        {"une heure de trop, cibles 9.5", {{"a", 2}, {"c", 2}}, {9, 9}, true},
        {"deux heures de trop, cibles 10", {{"a", 2}, {"b", 2}}, {9, 9}, true},
        {"1.5 h de trop", {{"a", 2}, {"b", 1}, {"c", 1}}, {9, 9}, false},
        {"sous les blocs", {{"b", 3}, {"c", 1}}, {9, 9}, false},
        {"blocs 4 et 14", {{"a", 1}, {"b", 1}, {"c", 2}}, {4, 14}, true},
        {"blocs 14 et 4", {{"a", 1}, {"b", 1}, {"c", 2}}, {14, 4}, true},
        {"trois fois 3.3, blocs 6.6 et 3.3", {{"d", 3}}, {6.6, 3.3}, true},
        {"trois fois 3.3, blocs 4.95 et 4.95 (total inexact)", {{"d", 3}}, {4.95, 4.95}, false},
        {"un seul bloc", {{"a", 1}, {"c", 3}}, {17.5}, true},
        {"trois blocs", {{"a", 2}, {"c", 2}, {"b", 2}}, {9.5, 9, 9.5}, true},
        {"trois blocs impossibles", {{"a", 3}, {"c", 3}}, {9.5, 9, 9}, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(moteur::verifier_contrainte_blocs_rapide(c.d, c.blocs), c.attendu) << c.quoi;
        EXPECT_EQ(simple::verifier_contrainte_blocs_rapide(c.d, c.blocs), c.attendu) << c.quoi;
    }
    // No blocks at all means no constraint, so any assignment passes.
    EXPECT_TRUE(moteur::verifier_contrainte_blocs_rapide({{"a", 3}, {"b", 1}}, std::nullopt));
}

// The total of the groups is summed in the assignment's own entry order:
// 0.1 + 0.2 + 0.3 is 0.6000000000000001, 0.3 + 0.2 + 0.1 is 0.6.
TEST_F(Blocs, LeTotalSuitLOrdreDesEntrees) {
    // Both assignments hold the same counts, so the differing answers also require the assignment
    // type to keep its entries in insertion order; a sorted map would make them equal.
    const std::vector<double> blocs{0.3, 0.3};
    EXPECT_FALSE(moteur::verifier_contrainte_blocs_rapide({{"x", 1}, {"y", 1}, {"z", 1}}, blocs));
    EXPECT_TRUE(moteur::verifier_contrainte_blocs_rapide({{"z", 1}, {"y", 1}, {"x", 1}}, blocs));
    EXPECT_FALSE(simple::verifier_contrainte_blocs_rapide({{"x", 1}, {"y", 1}, {"z", 1}}, blocs));
    EXPECT_TRUE(simple::verifier_contrainte_blocs_rapide({{"z", 1}, {"y", 1}, {"x", 1}}, blocs));
}

TEST_F(Blocs, NiveauInconnuNommeEntreApostrophes) {
    EXPECT_EQ(erreur_de([] {
                  moteur::verifier_contrainte_blocs_rapide({{"7e", 1}}, {{9, 9}});
              }),
              "'7e'");
}

// Grouping equal hours must give the answer of the enumeration of positions, sums included.
TEST_F(Blocs, AccordAvecLEnumerationDesPositions) {
    // The fixed seed lets a failing trial be run again, though `std::shuffle` may order things
    // differently from one standard library to another.
    std::mt19937_64 alea(20240611);
    const std::vector<std::string> niveaux{"a", "b", "c", "d", "x", "y", "z"};
    // These must stay equal to the fixture's hours, in the order of `niveaux`, or the blocks would
    // be cut from other groups than the ones being checked.
    const std::vector<double> heures{5.5, 4.5, 4.0, 3.3, 0.1, 0.2, 0.3};
    int vrais = 0;
    for (int essai = 0; essai < 3000; ++essai) {
        AffectationEnseignant d;
        std::vector<double> groupes;
        std::vector<std::size_t> ordre(niveaux.size());
        for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
        std::shuffle(ordre.begin(), ordre.end(), alea);
        for (std::size_t i : ordre) {
            // About three levels in four get no group, and the rest get 0 to 2. That keeps the
            // enumeration of positions short, and zero entries still go into the assignment.
            const std::int64_t n = alea() % 4 == 0 ? static_cast<std::int64_t>(alea() % 3) : 0;
            d[niveaux[i]] = n;
            for (std::int64_t k = 0; k < n; ++k) groupes.push_back(heures[i]);
        }
        // Blocks cut from the groups themselves, now and then shifted.
        std::shuffle(groupes.begin(), groupes.end(), alea);
        const std::size_t nb_blocs = 1 + alea() % 3;
        std::vector<double> blocs(nb_blocs, 0.0);
        // Each group falls into one block, so a split exists by construction, up to rounding,
        // until the shift below.
        for (double g : groupes) blocs[alea() % nb_blocs] += g;
        const double decalages[] = {0.0, 0.0, -0.5, -1.0, -2.0, 0.005, 1.5};
        // Two draws in seven leave the blocks alone; the others put the total over or under them,
        // 0.005 only barely. The right-hand draw happens before the left-hand index, so splitting
        // this statement the other way round would change the sequence of trials.
        blocs[alea() % nb_blocs] += decalages[alea() % 7];
        const bool attendu = simple::verifier_contrainte_blocs_rapide(d, blocs);
        vrais += attendu;
        ASSERT_EQ(moteur::verifier_contrainte_blocs_rapide(d, blocs), attendu) << "essai " << essai;
    }
    EXPECT_GT(vrais, 300);  // the cases are not all refusals
}

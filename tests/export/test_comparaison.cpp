// Distributions side by side: the cells that differ, hours and levels, the criteria.
#include <gtest/gtest.h>

#include "export/comparaison.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "support/departements.h"

namespace {

// The tests compare hand-written distributions against the loaded department, without any search:
// 4.5 h a group and 18 h of service for A and B. The engine's state is shared, so it is reset
// before and after each test.
class Comparaison : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(moteur::Valeur::parse(departements::A_ET_B));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }
};

}  // namespace

TEST_F(Comparaison, CasesQuiDifferentHeuresNiveauxEtCriteres) {
    // Y keeps a teacher, C, who has left the team since: a row of its own, empty in X.
    const std::vector<rapports::Candidat> candidats{
        {"X", {{"A", {{"6e", 3}, {"5e", 1}}}, {"B", {{"6e", 1}, {"5e", 3}}}}},
        {"Y", {{"A", {{"6e", 3}, {"5e", 1}}}, {"B", {{"6e", 0}, {"5e", 4}}}, {"C", {{"6e", 1}}}}},
    };
    // The engine lists A and B alone. C is found in the distributions themselves, and its row
    // comes after those of the team.
    const auto c = rapports::comparer(candidats, moteur::etat().enseignants, moteur::etat().niveaux,
                                      rapports::horaires_du_moteur());
    EXPECT_EQ(c.noms, (std::vector<std::string>{"X", "Y"}));
    ASSERT_EQ(c.lignes.size(), 3u);
    // `differe` has one flag per level, 6e then 5e. For B, 1 against 0 and 3 against 4; for C, 0
    // against 1 and then no group on either side, so 0 h against 4.5 h and no level against one.
    const struct {
        const char* enseignant;
        std::vector<bool> differe;
        bool heures, niveaux;
    } attendu[] = {
        {"A", {false, false}, false, false},
        {"B", {true, true}, false, true},  // 18 h either way, 2 levels then 1
        {"C", {true, false}, true, true},
    };
    for (std::size_t e = 0; e < 3; ++e) {
        const auto& ligne = c.lignes[e];
        EXPECT_EQ(ligne.enseignant, attendu[e].enseignant);
        EXPECT_EQ(ligne.differe, attendu[e].differe) << ligne.enseignant;
        EXPECT_EQ(ligne.heures_differentes, attendu[e].heures) << ligne.enseignant;
        EXPECT_EQ(ligne.nb_niveaux_differents, attendu[e].niveaux) << ligne.enseignant;
        // A teacher missing from a distribution still has an entry for it, so the entries line up
        // with `noms`.
        ASSERT_EQ(ligne.par_candidat.size(), 2u);
    }
    EXPECT_EQ(c.lignes[1].par_candidat[1].groupes, (std::vector<std::int64_t>{0, 4}));
    EXPECT_EQ(c.lignes[1].par_candidat[1].marque, rapports::Marque::respecte);
    EXPECT_EQ(c.lignes[2].par_candidat[0].nb_niveaux, 0);

    // Levels: X 2 + 2, Y 2 + 1 + 1. Balance: C, without a service, is weighed against the
    // default 18 h: (4.5 - 18) × 10 squared.
    ASSERT_EQ(c.criteres.size(), 2u);
    EXPECT_EQ(c.criteres[0].tri, moteur::Tri::niveaux);
    EXPECT_EQ(c.criteres[0].valeurs, (std::vector<std::int64_t>{4, 4}));
    // The sums are equal, so the criterion does not differ even though the rows of B and C do.
    EXPECT_FALSE(c.criteres[0].differe);
    EXPECT_EQ(c.criteres[1].tri, moteur::Tri::equilibre);
    // In X, A and B are both at 18 h, which gives 0. In Y they still are, and C alone adds 135 ×
    // 135.
    EXPECT_EQ(c.criteres[1].valeurs, (std::vector<std::int64_t>{0, 135 * 135}));
    EXPECT_TRUE(c.criteres[1].differe);
}

TEST_F(Comparaison, TroisRepartitionsIdentiquesNeDifferentNullePart) {
    const moteur::Solution s{{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}, {"5e", 2}}}};
    const auto c = rapports::comparer({{"1", s}, {"2", s}, {"3", s}}, moteur::etat().enseignants,
                                      moteur::etat().niveaux, rapports::horaires_du_moteur());
    for (const auto& ligne : c.lignes) {
        // Two flags for three distributions: they go by level, not by distribution.
        EXPECT_EQ(ligne.differe, (std::vector<bool>{false, false}));
        EXPECT_FALSE(ligne.heures_differentes || ligne.nb_niveaux_differents);
    }
    for (const auto& critere : c.criteres) EXPECT_FALSE(critere.differe);
}

// Below the criteria of the distribution alone, each criterion of a compared distribution's
// order that weighs the wishes or the reference, when there are wishes or a reference to weigh.
TEST_F(Comparaison, CriteresDesOrdresCompares) {
    using moteur::Tri;
    // Mirror images: both give each teacher four groups, 18 h and two levels, so the levels add up
    // to 4 and the balance to 0 on both sides. That leaves the wishes and the reference to tell
    // them apart.
    const moteur::Solution x{{"A", {{"6e", 1}, {"5e", 3}}}, {"B", {{"6e", 3}, {"5e", 1}}}};
    const moteur::Solution y{{"A", {{"6e", 3}, {"5e", 1}}}, {"B", {{"6e", 1}, {"5e", 3}}}};
    moteur::ParametresCriteres voeux_et_reference;
    voeux_et_reference.voeux["A"] = {{"6e", 3}};  // |1 - 3| for X, 0 for Y
    voeux_et_reference.reference = x;             // 0 for X, 2 × 2 + 2 × 2 for Y
    // A copy, so that removing the reference here leaves it in the set that the other cases use.
    moteur::ParametresCriteres voeux_seuls = voeux_et_reference;
    voeux_seuls.reference.reset();
    // `lignes` holds the expected rows in their order, and an empty `valeurs` leaves the figures
    // unchecked. The rows for wishes and reference are gathered from both orders and keep one
    // sequence, wishes first, even where X's order starts with the reference.
    const struct {
        const char* quoi;
        std::vector<Tri> ordre_x, ordre_y;
        moteur::ParametresCriteres parametres;
        std::vector<Tri> lignes;
        std::vector<std::vector<std::int64_t>> valeurs;
    } cas[] = {
        {"sans ordre", {}, {}, voeux_et_reference, {Tri::niveaux, Tri::equilibre}, {}},
        {"ordres de la répartition seule",
         {Tri::equilibre, Tri::niveaux},
         {Tri::niveaux},
         voeux_et_reference,
         {Tri::niveaux, Tri::equilibre},
         {}},
        {"vœux puis référence",
         {Tri::voeux, Tri::continuite},
         {},
         voeux_et_reference,
         {Tri::niveaux, Tri::equilibre, Tri::voeux, Tri::continuite},
         {{4, 4}, {0, 0}, {2, 0}, {0, 8}}},
        {"référence puis vœux, un ordre chacun",
         {Tri::continuite, Tri::niveaux},
         {Tri::voeux, Tri::equilibre},
         voeux_et_reference,
         {Tri::niveaux, Tri::equilibre, Tri::voeux, Tri::continuite},
         {{4, 4}, {0, 0}, {2, 0}, {0, 8}}},
        {"sans référence à peser",
         {Tri::voeux, Tri::continuite},
         {},
         voeux_seuls,
         {Tri::niveaux, Tri::equilibre, Tri::voeux},
         {{4, 4}, {0, 0}, {2, 0}}},
        {"sans vœux ni référence",
         {Tri::voeux, Tri::continuite},
         {},
         {},
         {Tri::niveaux, Tri::equilibre},
         {}},
    };
    for (const auto& c : cas) {
        const auto comparaison = rapports::comparer(
            {{"X", x, c.ordre_x}, {"Y", y, c.ordre_y}}, moteur::etat().enseignants,
            moteur::etat().niveaux, rapports::horaires_du_moteur(), c.parametres);
        std::vector<Tri> lignes;
        for (const auto& critere : comparaison.criteres) lignes.push_back(critere.tri);
        EXPECT_EQ(lignes, c.lignes) << c.quoi;
        // The second bound avoids reading past the end when the row check above has failed, since
        // EXPECT_EQ does not stop the test.
        for (std::size_t l = 0; l < c.valeurs.size() && l < comparaison.criteres.size(); ++l) {
            EXPECT_EQ(comparaison.criteres[l].valeurs, c.valeurs[l]) << c.quoi << " " << l;
            // The expected flag is worked out from the pair: 2 and 0 differ, 4 and 4 do not.
            EXPECT_EQ(comparaison.criteres[l].differe, c.valeurs[l][0] != c.valeurs[l][1])
                << c.quoi << " " << l;
        }
    }
}

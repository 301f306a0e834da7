// The detail of a solution shared by the results window and its printed page.
#include <gtest/gtest.h>

#include "export/detail_solution.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "support/departements.h"

namespace {

class DetailSolution : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(moteur::Valeur::parse(
            departements::durand_et_fixe({.groupes_5e = 4, .max_5e = 3, .hp_fixe = "19"})));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    static rapports::DetailSolution detail(const moteur::Solution& solution) {
        return rapports::detail_solution(solution, {"Durand", "Fixe", "SansFiche"}, {"6e", "5e"},
                                         rapports::horaires_du_moteur());
    }
};

}  // namespace

TEST_F(DetailSolution, MarquesDesHeures) {
    // The comparison is exact: with no additional hours only the base itself fits.
    const struct {
        const char* nom;
        moteur::AffectationEnseignant grp;
        const char* total;
    } cas[] = {
        {"Durand", {{"6e", 2}, {"5e", 2}}, "19.0h ✅"},  // within 18 to 20
        {"Durand", {{"5e", 5}}, "20.0h ✅"},             // the upper bound itself
        {"Durand", {{"6e", 4}}, "22.0h ❌"},
        {"Durand", {{"5e", 4}}, "16.0h ❌"},
        {"Fixe", {{"6e", 2}, {"5e", 2}}, "19.0h ✅"},
        {"Fixe", {{"5e", 5}}, "20.0h ❌"},  // within HP + 1, but no additional hours
        {"Fixe", {{"5e", 4}}, "16.0h ❌"},
        {"SansFiche", {{"6e", 1}}, "5.5h ❓"},
    };
    for (const auto& c : cas) {
        moteur::Solution solution;
        solution[c.nom] = c.grp;
        const auto d = detail(solution);
        const auto& ligne = d.lignes[c.nom == std::string("Durand") ? 0
                                     : c.nom == std::string("Fixe") ? 1
                                                                    : 2];
        EXPECT_EQ(rapports::texte_total(ligne), c.total) << c.nom << " " << c.total;
    }
}

TEST_F(DetailSolution, LignesEtSommes) {
    // Fixe is absent from the solution; "Autre" is not in the teacher list.
    const auto d = detail({{"Durand", {{"5e", 2}, {"6e", 3}}}, {"Autre", {{"6e", 1}}}});
    ASSERT_EQ(d.lignes.size(), 3u);
    EXPECT_EQ(d.lignes[0].nom, "Durand");
    EXPECT_EQ(d.lignes[0].groupes, (std::vector<std::int64_t>{3, 2}));  // in level order
    EXPECT_EQ(d.lignes[0].nb_niveaux, 2);
    EXPECT_EQ(d.lignes[0].marque, rapports::Marque::hors_service);  // 24.5 h
    EXPECT_EQ(d.lignes[1].groupes, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(rapports::texte_total(d.lignes[1]), "0.0h ❌");
    EXPECT_EQ(d.lignes[1].nb_niveaux, 0);
    EXPECT_EQ(d.effectifs, (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(d.attendus, (std::vector<std::optional<std::int64_t>>{4, 4}));
}

// A hand-edited engine state with values of the wrong kind shows "?" where they are used,
// instead of losing the whole table.
TEST_F(DetailSolution, ValeursIllisibles) {
    auto& etat = moteur::etat();
    etat.horaire_volume["5e"] = "4h";
    etat.effectifs["6e"] = 2.5;
    const auto d = detail({{"Durand", {{"6e", 2}}}});
    EXPECT_EQ(rapports::texte_total(d.lignes[0]), "?");
    EXPECT_EQ(rapports::texte_heures(d.lignes[0]), "?");
    EXPECT_EQ(d.lignes[0].groupes, (std::vector<std::int64_t>{2, 0}));
    EXPECT_EQ(d.attendus, (std::vector<std::optional<std::int64_t>>{std::nullopt, 4}));
}

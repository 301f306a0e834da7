// The workbook read back as a spreadsheet reads it: sheets, cells, numbers and texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/classeur.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "support/classeur.h"
#include "support/departements.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;
using essais_classeur::n;
using essais_classeur::t;
using moteur::Solution;

namespace {

// The department of A and B: three solutions.
class Classeur : public ::testing::Test {
  protected:
    // The engine keeps its department in shared state, so it is reset before the load. With these
    // default constraints the search gives three solutions: A takes 1, 2 or 3 of the four 6e
    // groups and fills up to 18 h with 5e, at 4.5 h a group, and B takes the rest.
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(moteur::Valeur::parse(departements::A_ET_B));
        for (const char* e : {"A", "B"}) {
            for (const char* niveau : {"6e", "5e"}) contraintes[e][niveau] = {};
            souhaits[e] = std::nullopt;
            // Three is above the two levels of the department, so this limit rules nothing out
            // until a test lowers it.
            limites[e] = 3;
        }
    }
    // Clears the shared state, so that a later test does not start with this department loaded.
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Runs the real search on the three maps as they stand at the call: a test that wants other
    // limits must change them first.
    moteur::ListeSolutions chercher() const {
        return moteur::rechercher_solutions(contraintes, souhaits, limites);
    }
    // Judges kept distributions against the same maps as the search, so verdicts and solutions
    // agree as long as no map changes between the two calls.
    std::vector<document::RetenueVerifiee> verifier(
        const std::vector<document::RepartitionRetenue>& retenues,
        const moteur::ListeSolutions& toutes) const {
        return document::verifier_retenues(retenues, toutes, contraintes, souhaits, limites);
    }
    // The sheets of the workbook written for `contenu`.
    std::vector<essais_classeur::Feuille> ecrire_et_relire(const rapports::ContenuClasseur& c) {
        // The path is the same at each call, so a second workbook replaces the first; the sheets
        // are read back at once, before the next write.
        const fs::path chemin = dossier / "classeur.xlsx";
        rapports::ecrire_classeur(chemin, c);
        return essais_classeur::lire(chemin);
    }

    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    support::DossierTemporaire temporaire{"classeur"};
    // Initialised from `temporaire`, which therefore has to stay declared above it: members are
    // built in declaration order.
    fs::path dossier = temporaire.chemin();
};

using Cellules = std::map<std::string, essais_classeur::Cellule>;

}  // namespace

TEST_F(Classeur, TroisFeuillesDeCellulesNumeriques) {
    moteur::VueSolutions vue(chercher());
    // Equal to the second solution found, which is why its block says n° 2. With no pins and no
    // order, the block has no line for them.
    const document::RepartitionRetenue gardee{
        "Proposition A", {{"A", {{"6e", 2}, {"5e", 2}}}, {"B", {{"6e", 2}, {"5e", 2}}}}, {}, {}};
    // Breaks the service on purpose: six groups for A make 6 × 4.5 = 27 h against 18 h, and B
    // teaches nothing. Its pin and its order add a line to its block.
    const document::RepartitionRetenue perimee{"Proposition B",
                                               {{"A", {{"6e", 3}, {"5e", 3}}}, {"B", {}}},
                                               {{"A", "6e", 3}},
                                               {moteur::Tri::niveaux}};
    // The index counts from 0, so 1 picks the solution shown as n° 2. The kept distributions are
    // checked against the view's full list.
    const auto feuilles = ecrire_et_relire(rapports::contenu_classeur(
        vue, 1, verifier({gardee, perimee}, vue.toutes()), "Collège Est", "Maths"));
    ASSERT_EQ(feuilles.size(), 3u);
    EXPECT_EQ(feuilles[0].nom, "Solution");
    EXPECT_EQ(feuilles[1].nom, "Retenues");
    EXPECT_EQ(feuilles[2].nom, "Synthèse");
    for (const auto& f : feuilles) EXPECT_FALSE(f.formules) << f.nom;

    // The second solution, A and B with 2 groups of each level.
    EXPECT_EQ(feuilles[0].cellules, (Cellules{{"A1", t("Collège Est - Maths")},
                                              {"A2", t("Répartition n° 2 sur 3")},
                                              {"A4", t("Enseignant")},
                                              {"B4", t("6e")},
                                              {"C4", t("5e")},
                                              {"D4", t("Heures")},
                                              {"E4", t("Service")},
                                              {"F4", t("Niveaux")},
                                              {"A5", t("A")},
                                              {"B5", n("2")},
                                              {"C5", n("2")},
                                              {"D5", n("18")},
                                              {"E5", t("✅")},
                                              {"F5", n("2")},
                                              {"A6", t("B")},
                                              {"B6", n("2")},
                                              {"C6", n("2")},
                                              {"D6", n("18")},
                                              {"E6", t("✅")},
                                              {"F6", n("2")},
                                              {"A7", t("Effectifs")},
                                              {"B7", n("4")},
                                              {"C7", n("4")},
                                              {"A8", t("Attendu")},
                                              {"B8", n("4")},
                                              {"C8", n("4")}}));

    // One block per kept distribution: its name, where it stands, its order and pins, its table.
    const Cellules& retenues = feuilles[1].cellules;
    EXPECT_EQ(retenues.at("A1"), t("Proposition A"));
    EXPECT_EQ(retenues.at("A2"), t("solution n° 2 sur 3"));
    // The header comes straight after the standing, then A and B in rows 4 and 5, Effectifs in 6
    // and Attendu in 7.
    EXPECT_EQ(retenues.at("A3"), t("Enseignant"));
    EXPECT_EQ(retenues.at("B4"), n("2"));
    EXPECT_EQ(retenues.at("A7"), t("Attendu"));
    // Row 8 stays empty to separate the blocks, so the next one starts in row 9.
    EXPECT_EQ(retenues.count("A8"), 0u);
    EXPECT_EQ(retenues.at("A9"), t("Proposition B"));
    EXPECT_EQ(retenues.at("A10"),
              t("ne respecte plus les contraintes : A a 27.0 h, son service est de 18.0 h "
                "exactement."));
    // This extra line pushes the header to row 12, so A is in row 13, B in 14 and Effectifs in 15.
    EXPECT_EQ(retenues.at("A11"),
              t("Tri : Moins de niveaux par enseignant ; Fixé : A, 3 groupe(s) de 6e"));
    EXPECT_EQ(retenues.at("D13"), n("27"));
    EXPECT_EQ(retenues.at("E13"), t("❌"));
    EXPECT_EQ(retenues.at("B15"), n("3"));  // Effectifs

    // Per teacher and level: least, most, and the number of solutions for each number of groups.
    const Cellules& synthese = feuilles[2].cellules;
    EXPECT_EQ(synthese.at("A2"), t("Synthèse de 3 solution(s)"));
    // After the four fixed columns comes one per number of groups, from 0 up to 3, the most a
    // teacher has of a level in these solutions.
    const std::vector<std::pair<std::string, const char*>> entetes{
        {"A4", "Enseignant"}, {"B4", "Niveau"},   {"C4", "Min"},       {"D4", "Max"},
        {"E4", "0 groupe"},   {"F4", "1 groupe"}, {"G4", "2 groupes"}, {"H4", "3 groupes"}};
    for (const auto& [ref, texte] : entetes) EXPECT_EQ(synthese.at(ref), t(texte)) << ref;
    EXPECT_EQ(synthese.at("A5"), t("A"));
    EXPECT_EQ(synthese.at("B5"), t("6e"));
    EXPECT_EQ(synthese.at("C5"), n("1"));
    EXPECT_EQ(synthese.at("D5"), n("3"));
    // No solution gives A zero groups of 6e, and the cell is left out rather than written as 0.
    // The other three counts add up to the 3 solutions.
    EXPECT_EQ(synthese.count("E5"), 0u);
    for (const char* ref : {"F5", "G5", "H5"}) EXPECT_EQ(synthese.at(ref), n("1")) << ref;
    // Rows go by teacher, then by level: A in rows 5 and 6, B in 7 and 8, with the name repeated
    // on the second row.
    EXPECT_EQ(synthese.at("A8"), t("B"));
    EXPECT_EQ(synthese.at("B8"), t("5e"));
}

// A kept distribution's block names every criterion of its order, in order, as the reports'
// headings name a view's.
TEST_F(Classeur, RetenueTrieeParPlusieursCriteres) {
    moteur::VueSolutions vue(chercher());
    const moteur::Solution repartition{{"A", {{"6e", 2}, {"5e", 2}}},
                                       {"B", {{"6e", 2}, {"5e", 2}}}};
    const struct {
        std::vector<moteur::Tri> criteres;
        std::vector<moteur::Fixation> fixations;
        const char* mention;
    } cas[] = {
        {{moteur::Tri::equilibre, moteur::Tri::niveaux},
         {},
         "Tri : Heures supplémentaires les mieux réparties, puis Moins de niveaux par enseignant"},
        {{moteur::Tri::voeux, moteur::Tri::continuite, moteur::Tri::niveaux},
         {{"B", "5e", 2}},
         "Tri : Vœux les mieux respectés, puis Au plus près de la référence, puis Moins de "
         "niveaux par enseignant ; Fixé : B, 2 groupe(s) de 5e"},
    };
    for (const auto& c : cas) {
        const document::RepartitionRetenue retenue{"P", repartition, c.fixations, c.criteres};
        const auto feuilles = ecrire_et_relire(
            rapports::contenu_classeur(vue, 0, verifier({retenue}, vue.toutes()), "", ""));
        const Cellules& retenues = feuilles[1].cellules;
        EXPECT_EQ(retenues.at("A1"), t("P"));
        // The order takes row 3, so the header moves down to row 4; a block with neither order nor
        // pins has its header in row 3.
        EXPECT_EQ(retenues.at("A3"), t(c.mention));
        EXPECT_EQ(retenues.at("A4"), t("Enseignant"));
    }
}

TEST_F(Classeur, VueEpingleeEtTriee) {
    moteur::VueSolutions vue(chercher());
    // Keeps the one solution where A has 3 groups of 6e. The index 0 and the text "n° 1 sur 1"
    // then count within the pinned view.
    vue.fixer({"A", "6e", 3});
    vue.trier(moteur::Tri::equilibre);
    const auto feuilles = ecrire_et_relire(rapports::contenu_classeur(vue, 0, {}, "", ""));
    const Cellules& solution = feuilles[0].cellules;
    EXPECT_EQ(solution.at("A1"), t("Répartition"));
    EXPECT_EQ(solution.at("A2"), t("Répartition n° 1 sur 1"));
    EXPECT_EQ(solution.at("A3"),
              t("Tri : Heures supplémentaires les mieux réparties ; Fixé : A, 3 groupe(s) de 6e"));
    // A's row is 6 here and 5 in the unpinned view: the line for order and pins shifts the table
    // down by one.
    EXPECT_EQ(solution.at("B6"), n("3"));
    EXPECT_EQ(feuilles[1].cellules, (Cellules{{"A1", t("Aucune répartition retenue.")}}));
    // The synthesis of the pinned set.
    EXPECT_EQ(feuilles[2].cellules.at("A2"), t("Synthèse de 1 solution(s)"));
    EXPECT_EQ(feuilles[2].cellules.at("C6"), n("3"));
}

TEST_F(Classeur, SansSolution) {
    limites["A"] = 1;  // A needs both levels
    moteur::VueSolutions vue(chercher());
    const auto feuilles = ecrire_et_relire(rapports::contenu_classeur(vue, 0, {}, "", "Maths"));
    // The whole map is compared, so a table header left on the sheet would fail the test. The
    // title is the subject alone, without a dash.
    EXPECT_EQ(feuilles[0].cellules,
              (Cellules{{"A1", t("Maths")}, {"A2", t("Aucune solution trouvée")}}));
    EXPECT_EQ(feuilles[1].cellules, (Cellules{{"A1", t("Aucune répartition retenue.")}}));
    EXPECT_EQ(feuilles[2].cellules.at("A4"), t("Aucune solution."));
}

TEST_F(Classeur, GrandsComptesEnToutesLettres) {
    // Beyond 15 digits a spreadsheet's number would round: the digits go as text.
    rapports::ContenuClasseur c;
    c.enseignants = {"A"};
    c.niveaux = {"6e"};
    // The sum of the two counts below: 999999999999999 + 2, which has 16 digits.
    c.nombre_solutions = moteur::Nombre("1000000000000001");
    c.synthese.enseignants = {"A"};
    c.synthese.niveaux = {"6e"};
    c.synthese.cases = {{moteur::CaseSynthese{
        0, 1, {{0, moteur::Nombre("999999999999999")}, {1, moteur::Nombre("2")}}, {0, 1}, true}}};
    const auto feuilles = ecrire_et_relire(c);
    EXPECT_EQ(feuilles[2].cellules.at("A2"), t("Synthèse de 1 000 000 000 000 001 solution(s)"));
    EXPECT_EQ(feuilles[2].cellules.at("E5"), n("999999999999999"));
    // One more makes 16 digits, and the same cell turns into text, without the spaces that the
    // sentence in A2 puts between groups of three digits.
    c.synthese.cases[0][0].solutions[0].second = moteur::Nombre("1000000000000000");
    EXPECT_EQ(ecrire_et_relire(c)[2].cellules.at("E5"), t("1000000000000000"));
}

TEST_F(Classeur, EcritureAtomique) {
    moteur::VueSolutions vue(chercher());
    const auto contenu = rapports::contenu_classeur(vue, 0, {}, "", "");
    const fs::path chemin = dossier / "classeur.xlsx";
    support::ecrire_fichier(chemin, "ancien");
    // A folder where the file should go: refused, the earlier file intact, nothing left over.
    EXPECT_THROW(rapports::ecrire_classeur(chemin / "dessous.xlsx", contenu), moteur::Erreur);
    EXPECT_EQ(support::lire_fichier(chemin), "ancien");
    rapports::ecrire_classeur(chemin, contenu);
    EXPECT_EQ(essais_classeur::lire(chemin).size(), 3u);
    // One entry in the folder: neither the refused write nor the successful one left a temporary
    // file beside the workbook.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);
}

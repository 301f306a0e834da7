/*
 * Checks the hour arithmetic behind a grid of typed text cells: one teacher's total against their
 * maximum, the status line for several teachers, the line of overall totals, and the splitting of
 * main hours into two blocks. Most tests walk a table of literal inputs and expected results, so a
 * new case is one more row. Rows built by one helper go through the per-teacher check, and its
 * results feed the summary. Expected texts are compared whole, symbols and decimals included.
 */
#include <gtest/gtest.h>

#include "moteur/departement/controles_heures.h"

using namespace moteur;

namespace {

// Hours that one group of each level costs: 2 groups of 6e and 3 of 5e make 2 × 5.5 + 3 × 4.0 =
// 23.0.
const HeuresParGroupe HEURES = {{"6e", 5.5}, {"5e", 4.0}};

// The cells stay raw text, so parsing is tested too. Omitted level cells are empty, and fixe
// applies to both levels at once.
TextesLigne ligne(std::string hp, std::string hsa, std::string max6 = "", std::string max5 = "",
                  bool fixe = false) {
    TextesLigne l;
    l.hp = std::move(hp);
    l.hsa = std::move(hsa);
    l.niveaux["6e"] = {std::move(max6), fixe};
    l.niveaux["5e"] = {std::move(max5), fixe};
    return l;
}

}  // namespace

TEST(ControlesHeures, ParEnseignant) {
    // The maximum is hp + hsa, so "18" and "2" allow 20.0. Hours accept a decimal comma and outer
    // spaces, but group counts must be whole: "2.5" or "deux" adds nothing, while " +1 " and "-1"
    // give 5.5 - 4.0 = 1.5. An unreadable or empty hp or hsa zeroes both figures.
    const struct {
        TextesLigne ligne;
        ResultatHeures attendu;
    } cas[] = {
        {ligne("18", "0", "2", "3"), {false, 23.0, 18.0, "Dépassement de 5.0h"}},
        {ligne("18", "2", "2", "1"), {true, 15.0, 20.0, "OK"}},
        {ligne("18", "2", "2", "3", true), {false, 23.0, 20.0, "Dépassement de 3.0h"}},
        {ligne(" 17,5 ", "0", "", "4"), {true, 16.0, 17.5, "OK"}},
        {ligne("18", "0", "2.5", "deux"), {true, 0.0, 18.0, "Non saisi"}},
        {ligne("18", "0", "2,5", " "), {true, 0.0, 18.0, "Non saisi"}},
        {ligne("18", "0", " +1 ", "-1"), {true, 1.5, 18.0, "OK"}},
        {ligne("", "0", "2", ""), {true, 0.0, 0.0, "Erreur de saisie"}},
        {ligne("18", "", "2", ""), {true, 0.0, 0.0, "Erreur de saisie"}},
        {ligne("18", "x", "", ""), {true, 0.0, 0.0, "Erreur de saisie"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(verifier_heures_enseignant(c.ligne, HEURES), c.attendu) << c.ligne.hp;

    // Only the levels that both the grid and the row have count.
    TextesLigne partielle = ligne("18", "0", "2", "9");
    // 5e is now only in the grid and 2nde only in the row, which leaves 2 × 5.5 = 11.0.
    partielle.niveaux.erase("5e");
    partielle.niveaux["2nde"] = {"9", false};
    EXPECT_EQ(verifier_heures_enseignant(partielle, HEURES).total, 11.0);
}

TEST(ControlesHeures, ResumeDeLaBarreDEtat) {
    LignesSaisie lignes;
    lignes["T1"] = ligne("18", "0", "2", "3");
    lignes["T2"] = ligne("18", "2", "", "2");
    lignes["T3"] = ligne("18", "0", "", "");
    lignes["T4"] = ligne("", "0", "3", "3");
    const auto resultats = verifier_heures(lignes, HEURES);
    ASSERT_EQ(resultats.size(), 4u);
    EXPECT_EQ(resultats.begin()->first, "T1");
    // T3 has nothing entered and T4 has no readable hp, so both have a result but no place in the
    // summary.
    EXPECT_EQ(resume_heures(resultats), "T1: ❌ 23.0/18.0h (Dépassement de 5.0h) | T2: ✅ 8.0/20.0h");
    EXPECT_EQ(resume_heures({}), "Prêt");
    EXPECT_EQ(resume_heures(verifier_heures({{"T3", ligne("18", "0")}}, HEURES)), "Prêt");
}

TEST(ControlesHeures, LigneDesTotaux) {
    // The maximum is the second figure plus the third. A total from HP up to that maximum is
    // green, bounds included: 132 passes with 130 + 2. Below HP the gap is measured from HP, 144 -
    // 132 = 12.
    const struct {
        TotauxHeures totaux;
        const char* texte;
        const char* couleur;
    } cas[] = {
        {{132, 0, 0}, "Total heures : en attente", ""},
        {{0, 0, 0}, "Total heures : en attente", ""},
        {{132, 126, 0},
         "❌ Total heures : 132.0h (HP: 126.0h, max: 126.0h) → Dépassement de 6.0h",
         "red"},
        {{132, 126, 6}, "✅ Total heures : 132.0h (HP: 126.0h, max: 132.0h)", "green"},
        {{132, 144, 0},
         "⚠️ Total heures : 132.0h (HP: 144.0h, max: 144.0h) → Manque 12.0h",
         "orange"},
        {{132, 132, 0}, "✅ Total heures : 132.0h (HP: 132.0h, max: 132.0h)", "green"},
        {{132, 130, 2}, "✅ Total heures : 132.0h (HP: 130.0h, max: 132.0h)", "green"},
        // HP 0 but additional hours offered: not "en attente".
        {{4, 0, 6}, "✅ Total heures : 4.0h (HP: 0.0h, max: 6.0h)", "green"},
    };
    for (const auto& c : cas) {
        const auto ligne = ligne_totaux(c.totaux);
        EXPECT_EQ(ligne.texte, c.texte);
        EXPECT_EQ(ligne.couleur, c.couleur);
    }
    // The sign and its variation selector take three bytes each in UTF-8, so eight bytes reach the
    // T.
    EXPECT_EQ(ligne_totaux({132, 144, 0}).texte.substr(0, 8), "\u26A0\uFE0F T");
}

TEST(ControlesHeures, SecondBloc) {
    // The second block is hp minus the first, to one decimal: 18 - 10.33 = 7.67 gives "7.7".
    // Nothing left over gives an empty text, whereas unreadable input gives no value at all.
    const struct {
        const char* hp;
        const char* bloc1;
        std::optional<std::string> attendu;
    } cas[] = {
        {"18", "10", "8.0"},
        {"18", "18", ""},
        {"18", "20", ""},
        {"18", "10,33", "7.7"},
        {" 18 ", " 9.5 ", "8.5"},
        {"", "10", std::nullopt},
        {"18", "", std::nullopt},
        {"18", "dix", std::nullopt},
        {"dix-huit", "10", std::nullopt},
    };
    for (const auto& c : cas) EXPECT_EQ(bloc2_calcule(c.hp, c.bloc1), c.attendu) << c.bloc1;
}

TEST(ControlesHeures, MarqueDuSecondBloc) {
    // A mark appears when the blocks miss hp by more than the tolerance: 10.33 + 7.7 = 18.03 is
    // marked, 10.005 + 8 = 18.005 is not. The marked text is rewritten to one decimal, so "7"
    // becomes "7.0".
    const struct {
        const char* hp;
        const char* bloc1;
        const char* bloc2;
        std::optional<std::string> attendu;
    } cas[] = {
        {"18", "10", "8.0", std::nullopt},
        {"18", "10", "8", std::nullopt},
        {"18", "10", "7", "7.0 \u26A0\uFE0F"},
        {"18", "10,33", "7.7", "7.7 \u26A0\uFE0F"},
        {"18", "10.005", "8", std::nullopt},  // within 0.01 h
        {"18", "9", "8", "8.0 \u26A0\uFE0F"},
        {"18", "10", "7.0 \u26A0\uFE0F", std::nullopt},  // a marked block ends the chain
        {"18", "", "8", std::nullopt},
        {"", "10", "8", std::nullopt},
        {"18", "10", "", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(bloc2_marque(c.hp, c.bloc1, c.bloc2), c.attendu) << c.bloc1 << " " << c.bloc2;
}

/*
 * Drives a constraints window by simulated typing and checks what it recomputes: the hours total
 * and its save button, the per-teacher summary in the status bar, and the two blocks of a
 * teacher's row. A test opens the window on a small document, sends its keystrokes field by field,
 * then reads the labels and fields back. Keystrokes are applied in the listed order, and that
 * order matters, since the window reacts to each key and a later field is judged against what
 * earlier ones left. The last test writes to fields directly, to show that program writes set off
 * the same reactions as typing.
 */
#include <QCheckBox>
#include <QPushButton>

#include "outils_contraintes.h"

namespace {

// A text typed by the user into one field of a teacher's row.
struct Frappe {
    const char* enseignant;
    const char* champ;  // "hp", "hsa", "bloc1", "bloc2" or a level name (its max)
    const char* texte;
};

class ControlesContraintesTest : public TestContraintes {
  protected:
    // Any name other than the four fixed ones is looked up as a level, and the result is
    // dereferenced at once, so it must be a level of the open document.
    static QLineEdit* champ(FenetreContraintes* fenetre, const Frappe& frappe) {
        auto& l = ligne(fenetre, frappe.enseignant);
        const std::string nom = frappe.champ;
        if (nom == "hp") return l.hp.widget();
        if (nom == "hsa") return l.hsa.widget();
        if (nom == "bloc1") return l.bloc1.widget();
        if (nom == "bloc2") return l.bloc2.widget();
        return l.niveaux.chercher(nom)->get()->max.widget();
    }
    // An empty text still erases the field, which is how the cases clear a value.
    static void taper_tout(FenetreContraintes* fenetre, const std::vector<Frappe>& frappes) {
        for (const auto& frappe : frappes) taper(champ(fenetre, frappe), u(frappe.texte));
    }
    // Reads the palette, so the comparison holds for a colour set through the label's WindowText
    // role.
    static QColor couleur(QLabel* label) { return label->palette().color(QPalette::WindowText); }

    // Levels 6e of 5.5 h and 5e of 4 h (4 groups each), teachers T1 (18 + 0) and T2 (18 + 2).
    static Valeur deux_enseignants() {
        // Unequal hours make each sum tell which level was counted: two groups of 6e give 11 h,
        // two of 5e give 8 h. The ceilings differ too, 18 h for T1 and 20 h for T2.
        Valeur niveaux = Valeur::array();
        niveaux.push_back(
            {{"nom", "6e"}, {"heures", 5.5}, {"groupes", 4}, {"max_par_enseignant", 3}});
        niveaux.push_back(
            {{"nom", "5e"}, {"heures", 4}, {"groupes", 4}, {"max_par_enseignant", 3}});
        return document({{"T1", Valeur{{"hp", "18"}, {"hsa", "0"}}},
                         {"T2", Valeur{{"hp", "18"}, {"hsa", "2"}}}},
                        niveaux);
    }
};

}  // namespace

// The built-in levels need 132 hours.
TEST_F(ControlesContraintesTest, LigneDesTotauxEtBoutonSauvegarder) {
    // The need must lie between HP and HP + HSA, bounds included. Seven teachers at 18 h offer 126
    // h, 6 h short of 132; six hours of HSA on T3 lift the maximum to 132. Eight offer 144 h,
    // leaving 12 h unfilled. In the waiting case, red is left from the opening state, where 18 h
    // faced 132.
    const struct {
        int enseignants;
        std::vector<Frappe> frappes;
        const char* texte;
        const char* couleur;
        bool compatible;
    } cas[] = {
        {7,
         {},
         "❌ Total heures : 132.0h (HP: 126.0h, max: 126.0h) → Dépassement de 6.0h",
         "red",
         false},
        {7,
         {{"T3", "hsa", "6"}},
         "✅ Total heures : 132.0h (HP: 126.0h, max: 132.0h)",
         "green",
         true},
        {8,
         {},
         "⚠️ Total heures : 132.0h (HP: 144.0h, max: 144.0h) → Manque 12.0h",
         "orange",
         false},
        {7,
         {{"T3", "hsa", "6"}, {"T1", "hp", "17,5"}},
         "❌ Total heures : 132.0h (HP: 125.5h, max: 131.5h) → Dépassement de 0.5h",
         "red",
         false},
        // Exactly the HP total, or exactly HP + HSA: compatible.
        {7,
         {{"T1", "hp", "24"}},
         "✅ Total heures : 132.0h (HP: 132.0h, max: 132.0h)",
         "green",
         true},
        {8,
         {{"T1", "hp", "6"}},
         "✅ Total heures : 132.0h (HP: 132.0h, max: 132.0h)",
         "green",
         true},
        // A cleared HP counts 0; an unreadable HP adds neither HP nor HSA.
        {8,
         {{"T1", "hp", ""}},
         "❌ Total heures : 132.0h (HP: 126.0h, max: 126.0h) → Dépassement de 6.0h",
         "red",
         false},
        {8,
         {{"T1", "hp", "dix"}, {"T1", "hsa", "6"}},
         "❌ Total heures : 132.0h (HP: 126.0h, max: 126.0h) → Dépassement de 6.0h",
         "red",
         false},
        // Nothing offered: waiting, and the colour stays as it was.
        {1, {{"T1", "hp", "0"}}, "Total heures : en attente", "red", false},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir(enseignants_a(c.enseignants, "18", "0"));
        taper_tout(fenetre, c.frappes);
        EXPECT_EQ(fenetre->label_total_heures->text(), u(c.texte)) << c.texte;
        if (*c.couleur) {
            EXPECT_EQ(couleur(fenetre->label_total_heures), QColor(c.couleur)) << c.texte;
        }
        // The flag and the button are checked together: saving is open exactly in the compatible
        // cases, so too few needed hours block it as well as too many.
        EXPECT_EQ(fenetre->compatible_globale, c.compatible) << c.texte;
        EXPECT_EQ(fenetre->btn_sauvegarder->isEnabled(), c.compatible) << c.texte;
    }
}

TEST_F(ControlesContraintesTest, TotauxLusParLaRecherche) {
    auto* fenetre = ouvrir(enseignants_a(3, "18", "2"));
    taper(ligne(fenetre, "T2").hp.widget(), " 17,5 ");
    taper(ligne(fenetre, "T3").hsa.widget(), "x");
    // Spaces around a number and a decimal comma are accepted. T3's unreadable HSA counts 0 but
    // keeps its HP: 18 + 17.5 + 18 = 53.5, and 2 + 2 + 0 = 4.
    EXPECT_EQ(fenetre->calculer_total_heures_niveaux(), 132.0);
    EXPECT_EQ(fenetre->calculer_total_hp_enseignants(), std::make_pair(53.5, 4.0));
}

// T1 with 2 groups of 6e and 3 of 5e has 2 × 5.5 + 3 × 4 = 23 h, 5 over its 18. A max that is not
// a whole number, or a cleared HP, leaves the teacher out of the summary.
TEST_F(ControlesContraintesTest, ResumeParEnseignantDansLaBarreDEtat) {
    const struct {
        std::vector<Frappe> frappes;
        const char* statut;
    } cas[] = {
        {{}, "Prêt"},
        {{{"T1", "6e", "2"}, {"T1", "5e", "3"}}, "T1: ❌ 23.0/18.0h (Dépassement de 5.0h)"},
        {{{"T1", "6e", "2"}, {"T2", "5e", "2"}}, "T1: ✅ 11.0/18.0h | T2: ✅ 8.0/20.0h"},
        {{{"T1", "6e", "2.5"}}, "Prêt"},
        {{{"T1", "6e", "deux"}}, "Prêt"},
        {{{"T1", "6e", "2"}, {"T1", "5e", "3"}, {"T1", "hp", ""}}, "Prêt"},
        {{{"T1", "6e", "2"}, {"T1", "5e", "3"}, {"T1", "hsa", "5"}}, "T1: ✅ 23.0/23.0h"},
        {{{"T2", "6e", "4"}, {"T2", "5e", "0"}}, "T2: ❌ 22.0/20.0h (Dépassement de 2.0h)"},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir(deux_enseignants());
        taper_tout(fenetre, c.frappes);
        EXPECT_EQ(fenetre->statusbar->text(), u(c.statut)) << c.statut;
    }

    // Ticking "Fixe" re-runs the checks (it does not count in them).
    auto* fenetre = ouvrir(deux_enseignants());
    taper_tout(fenetre, {{"T1", "6e", "2"}, {"T1", "5e", "3"}});
    // A marker text: the summary can come back only if the click itself runs the checks.
    fenetre->statusbar->setText("autre");
    QTest::mouseClick(ligne(fenetre, "T1").niveaux.chercher("6e")->get()->fixe.widget(),
                      Qt::LeftButton);
    EXPECT_TRUE(ligne(fenetre, "T1").niveaux.chercher("6e")->get()->fixe.coche());
    EXPECT_EQ(fenetre->statusbar->text(), u("T1: ❌ 23.0/18.0h (Dépassement de 5.0h)"));
    const auto resultats = fenetre->verifier_compatibilite_heures();
    ASSERT_EQ(resultats.size(), 2u);
    // A teacher with nothing typed still gets a result, compatible at 0 h of 20, though the status
    // bar leaves it out.
    EXPECT_EQ(*resultats.chercher("T2"), (moteur::ResultatHeures{true, 0.0, 20.0, "Non saisi"}));
}

// The first block fills the second with the rest of HP: 18 - 10 gives 8.0, and a first block of 18
// or more leaves it blank. 18 - 10.33 = 7.67 is shown as 7.7 with the warning. A second block
// typed by hand gets the warning when the sum misses HP, as 10 + 7 does.
TEST_F(ControlesContraintesTest, BlocsSuiventLaSaisie) {
    const struct {
        std::vector<Frappe> frappes;
        const char* bloc1;
        const char* bloc2;
    } cas[] = {
        {{{"T1", "bloc1", "10"}}, "10", "8.0"},
        {{{"T1", "bloc1", "18"}}, "18", ""},
        {{{"T1", "bloc1", "20"}}, "20", ""},
        {{{"T1", "bloc1", "10,33"}}, "10,33", "7.7 ⚠️"},
        {{{"T1", "bloc1", "10"}, {"T1", "bloc2", ""}, {"T1", "bloc2", "7"}}, "10", "7.0 ⚠️"},
        {{{"T1", "bloc1", "10"}, {"T1", "bloc2", ""}, {"T1", "bloc2", "8"}}, "10", "8"},
        // Changing HP afterwards leaves the blocks as they are.
        {{{"T1", "bloc1", "10"}, {"T1", "hp", "20"}}, "10", "8.0"},
        {{{"T1", "bloc1", "10"}, {"T1", "bloc2", "7"}, {"T1", "hp", "17"}}, "10", "7.0 ⚠️"},
        // Unreadable HP: the blocks do nothing.
        {{{"T1", "hp", "x"}, {"T1", "bloc1", "10"}, {"T1", "bloc2", "3"}}, "10", "3"},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir(deux_enseignants());
        taper_tout(fenetre, c.frappes);
        auto& t1 = ligne(fenetre, "T1");
        EXPECT_EQ(t1.bloc1.widget()->text(), u(c.bloc1)) << c.bloc1 << " " << c.bloc2;
        EXPECT_EQ(t1.bloc2.widget()->text(), u(c.bloc2)) << c.bloc1 << " " << c.bloc2;
        EXPECT_EQ(t1.bloc2.texte(), u(c.bloc2));
        // Typing in T1's row must not fill the blocks of another row.
        EXPECT_EQ(ligne(fenetre, "T2").bloc2.texte(), "");
    }
}

TEST_F(ControlesContraintesTest, ChaqueEcritureDuProgrammePreventLesObservateurs) {
    auto* fenetre = ouvrir(deux_enseignants());
    auto& t1 = ligne(fenetre, "T1");
    int ecritures = 0;
    fenetre->trace_var(t1.nb_niveaux_max, [&] { ++ecritures; });
    t1.nb_niveaux_max.set("3");
    // QLineEdit's textChanged stays silent when the text is unchanged, so this write is counted
    // only if the field notifies its observers itself.
    t1.nb_niveaux_max.set("3");  // the same text again
    taper(t1.nb_niveaux_max.widget(), "2");
    EXPECT_EQ(ecritures, 4);  // two writes, then erase and one key
    EXPECT_EQ(t1.nb_niveaux_max.texte(), "2");

    // A block written again with the same text is checked again.
    t1.bloc1.set("10");
    t1.bloc2.set("8.0");
    EXPECT_EQ(t1.bloc2.texte(), "8.0");
    t1.bloc1.set("9");  // 9.0 follows
    t1.bloc2.set("8");
    // 9 + 8 = 17 misses the 18 h of HP, so the text is rewritten with one decimal and the warning.
    EXPECT_EQ(t1.bloc2.widget()->text(), u("8.0 ⚠️"));
    t1.bloc2.set("8");
    EXPECT_EQ(t1.bloc2.widget()->text(), u("8.0 ⚠️"));
    // The sign takes two UTF-16 units, the symbol and its variation selector, hence the last two
    // characters.
    EXPECT_EQ(t1.bloc2.texte().right(2), QString::fromUtf16(u"\u26A0\uFE0F"));
}

/*
 * Drives the constraints entry window through its real widgets and compares texts, buttons and
 * fields with what a preferences document should give. A test opens a document, and creer_tableau
 * then builds the rows in vars, taking hours and blocks from the engine and the remaining fields
 * from the document. Typing into a row refreshes the status bar, so the tests check the hour sums
 * there. Tests that edit the window's lists directly must call the refresh methods themselves: the
 * level index first, then the summaries, then the grid.
 */
#include <fstream>
#include <sstream>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include "outils_contraintes.h"

namespace {

// Adds to the base fixture the helpers that turn widgets into plain values, so that one comparison
// covers a whole menu or a group of radio buttons.
class FenetreContraintesTest : public TestContraintes {
  protected:
    // Matches the exact text, emoji included, and returns the first hit. A null result lets a
    // caller test for presence, but it must be checked before clicking when the button may be
    // absent.
    static QPushButton* bouton(QWidget* fenetre, const char* texte) {
        for (auto* b : fenetre->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texte)) return b;
        return nullptr;
    }

    // Qt represents a separator as an action like the others, so it is written as "---" to keep
    // its position in the comparison. A menu with a missing or moved separator then differs from
    // the expected list.
    static QStringList entrees_menu(QMenu* menu) {
        QStringList textes;
        for (auto* action : menu->actions())
            textes << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return textes;
    }

    // QLabel derives from QFrame, so findChildren also returns the labels of the grid. The test on
    // the HLine shape keeps only the separator lines.
    static int separateurs(FenetreContraintes* fenetre) {
        int nombre = 0;
        for (auto* cadre : fenetre->scrollable_frame->findChildren<QFrame*>())
            if (cadre->frameShape() == QFrame::HLine) ++nombre;
        return nombre;
    }

    // Returns the value of the checked button, where "" is the button for no wish. "(aucun)" means
    // that no button is checked at all, a different state that a row reaches when its document
    // names an unknown level. Only the four listed levels are tried, so a wish for another level
    // would also give "(aucun)".
    static QString radio_coche(LigneSaisie& l) {
        for (const auto& valeur : QStringList{"", "6e", "5e", "4e", "3e"})
            if (auto* b = l.niveau_souhait.bouton(valeur); b && b->isChecked()) return valeur;
        return QStringLiteral("(aucun)");
    }
};

}  // namespace

// Takes the window as it stands right after opening, before any input: frame, menus, summaries,
// grid, then the results of the checks.
TEST_F(FenetreContraintesTest, OuvreSurLeDocumentLivre) {
    auto* fenetre = ouvrir_texte(document_livre());
    QMainWindow* cadre = fenetre->parent;
    // windowTitle() returns the text with its "[*]" placeholder. Qt replaces it on screen with an
    // asterisk only while the window is marked as modified, which the next check rules out here.
    EXPECT_EQ(cadre->windowTitle(), "Saisie des contraintes[*]");
    EXPECT_FALSE(cadre->isWindowModified());
    EXPECT_EQ(cadre->size(), QSize(1300, 800));
    EXPECT_EQ(cadre->minimumSize(), QSize(1000, 600));
    EXPECT_TRUE(cadre->isVisible());
    EXPECT_FALSE(cadre->isModal());
    // The main window is the Qt parent, so it also destroys this window when it goes away.
    EXPECT_EQ(cadre->parentWidget(), principale.get());

    // Menus, frames and buttons.
    const auto menus = cadre->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Fichier");
    EXPECT_EQ(entrees_menu(menus[0]->menu()),
              (QStringList{u("📂 Ouvrir les préférences..."), u("💾 Enregistrer les préférences"),
                           u("💾 Enregistrer sous..."), "---", u("🔄 Réinitialiser"), "---",
                           u("❌ Fermer")}));
    EXPECT_EQ(menus[1]->text(), "&Aide");
    EXPECT_EQ(entrees_menu(menus[1]->menu()), QStringList{u("À propos")});
    QStringList cadres;
    for (auto* groupe : cadre->findChildren<QGroupBox*>()) cadres << groupe->title();
    EXPECT_EQ(cadres,
              (QStringList{u("🏫 Informations"), u("⚙️ Configuration de l'établissement"),
                           u("📋 Contraintes par enseignant")}));
    for (const char* texte :
         {"✅ Appliquer", "➕ Ajouter un niveau", "✏️ Modifier", "➕ Ajouter", "💾 Sauvegarder",
          "📂 Charger", "🔄 Réinitialiser", "❌ Fermer", "🔍 Lancer la recherche"})
        EXPECT_NE(bouton(cadre, texte), nullptr) << texte;
    EXPECT_TRUE(bouton(cadre, "🔍 Lancer la recherche")->property("primaire").toBool());
    EXPECT_EQ(fenetre->btn_sauvegarder, bouton(cadre, "💾 Sauvegarder"));

    // Header, configuration and summaries.
    EXPECT_EQ(fenetre->var_etablissement.texte(), u("Collège Jean Moulin"));
    EXPECT_EQ(fenetre->var_matiere.texte(), u("Mathématiques"));
    EXPECT_EQ(fenetre->var_nb_max_niveaux.texte(), "3");
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 preferences.json"));
    EXPECT_EQ(fenetre->label_niveaux->text(),
              "6e (5.5h, 8 groupes) | 5e (4.0h, 8 groupes) | 4e (4.0h, 7 groupes) | "
              "3e (4.0h, 7 groupes)");
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(7 enseignants)");
    EXPECT_EQ(fenetre->combo_supprimer_niveau->count(), 4);
    // Index -1 means that nothing is selected although the list is filled, so no level or teacher
    // is preselected for deletion when the window opens.
    EXPECT_EQ(fenetre->combo_supprimer_niveau->currentIndex(), -1);
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->count(), 7);
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->currentIndex(), -1);

    // Grid headings: every level with its maximum per teacher.
    const QStringList entetes = textes_labels(fenetre->scrollable_frame);
    // Five fixed headings come first, then two labels for each of the four levels, its name and
    // its maximum: 5 + 2 x 4 = 13. The headings that follow therefore start at index 13.
    EXPECT_EQ(entetes.mid(0, 13),
              (QStringList{"Enseignant", "HP", "HSA", "1er bloc", "2nd bloc", "6e", "(max 3)", "5e",
                           "(max 3)", "4e", "(max 3)", "3e", "(max 2)"}));
    EXPECT_EQ(entetes.mid(13, 2), (QStringList{"Nb niveaux\nmax", u("Niveau\nsouhaité")}));

    // Rows: hours and blocks from the engine, the rest from the document.
    ASSERT_EQ(fenetre->vars.size(), 7u);
    // The rows keep the document's order: sorted by name, Dubois would come before Martin.
    EXPECT_EQ(fenetre->vars.begin()->first, "Martin");
    EXPECT_EQ(ligne(fenetre, "Martin").hp.widget()->text(), "18.0");
    EXPECT_EQ(ligne(fenetre, "Martin").hsa.widget()->text(), "2.0");
    EXPECT_EQ(ligne(fenetre, "Martin").bloc1.texte(), "");
    EXPECT_EQ(ligne(fenetre, "Lefèvre").bloc1.widget()->text(), "9.0");
    EXPECT_EQ(ligne(fenetre, "Lefèvre").bloc2.widget()->text(), "9.0");
    EXPECT_EQ(ligne(fenetre, "Dubois").niveaux.chercher("5e")->get()->max.widget()->text(), "2");
    EXPECT_EQ(ligne(fenetre, "Moreau").nb_niveaux_max.widget()->text(), "2");
    // The two outcomes of radio_coche that matter here: a wished level checks its own button, and
    // a teacher without a wish has the "" button checked rather than none.
    EXPECT_EQ(radio_coche(ligne(fenetre, "Fournier")), "6e");
    EXPECT_EQ(radio_coche(ligne(fenetre, "Martin")), "");

    // Checks ran.
    EXPECT_EQ(fenetre->statusbar->text(), u("Dubois: ✅ 8.0/20.0h"));
    // The total is the hours that the levels need: 8 x 5.5 + 8 x 4 + 7 x 4 + 7 x 4 = 132. It lies
    // between the 125 hours of HP and the maximum of 136, so the whole is compatible and saving is
    // enabled.
    EXPECT_EQ(fenetre->label_total_heures->text(),
              u("✅ Total heures : 132.0h (HP: 125.0h, max: 136.0h)"));
    EXPECT_TRUE(fenetre->compatible_globale);
    EXPECT_TRUE(fenetre->btn_sauvegarder->isEnabled());
    // Opening a valid document must not raise any dialog.
    EXPECT_TRUE(dialogues.appels.empty());
}

// With an empty list of paths nothing is loaded: the window still opens with its headings, the
// total stays pending rather than failing, and saving is disabled.
TEST_F(FenetreContraintesTest, SansDocumentNiEnseignant) {
    // The main window is replaced before the entry window opens, so that the latter finds no
    // document. The new one is built first, and the assignment then destroys the old one.
    principale =
        std::make_unique<FenetrePrincipale>(dialogues, std::vector<std::filesystem::path>{});
    auto* fenetre = ouvrir_encore();
    EXPECT_FALSE(fenetre->fichier_preferences.has_value());
    EXPECT_EQ(fenetre->label_fichier->text(), u("(aucun fichier chargé)"));
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(0 enseignants)");
    EXPECT_TRUE(fenetre->vars.empty());
    // The heading row alone (the wishes' column last), without separator.
    EXPECT_EQ(textes_labels(fenetre->scrollable_frame).size(), 16);
    EXPECT_EQ(separateurs(fenetre), 0);
    EXPECT_EQ(fenetre->label_total_heures->text(), "Total heures : en attente");
    EXPECT_FALSE(fenetre->compatible_globale);
    EXPECT_FALSE(fenetre->btn_sauvegarder->isEnabled());
    EXPECT_EQ(fenetre->statusbar->text(), u("Prêt"));
}

// Covers where a row's hours and blocks come from: given in the document, left to the loader's
// defaults, written with a decimal comma, or absent from the engine.
TEST_F(FenetreContraintesTest, EnseignantInconnuOuConnuDuMoteur) {
    auto* fenetre = ouvrir(document({
        {"Connu", Valeur{{"hp", 18}, {"hsa", 0}, {"contrainte_repartition", {9, 8}}}},
        {"SansHeures", Valeur::object()},
        {"Demi", Valeur{{"hp", "17,5"}, {"contrainte_repartition", {8.5, 9.0}}}},
    }));
    // A teacher added in the window: the engine has no record of it.
    fenetre->enseignants_liste.push_back("Absent");
    // vars still lacks the added name at this point; the rebuild creates its row from
    // enseignants_liste.
    fenetre->creer_tableau();
    // For Connu, 9 + 8 = 17 misses the 18 hours of HP, so the second block carries the warning.
    // For Demi, "17,5" is read as 17.5 and 8.5 + 9.0 matches it, so no mark appears. Absent shows
    // "18" and "0" without decimals because those values did not pass through the loader.
    const struct {
        const char* nom;
        const char* hp;
        const char* hsa;
        const char* bloc1;
        const char* bloc2;
    } cas[] = {
        {"Connu", "18.0", "0.0", "9", "8.0 ⚠️"},  // a pair that misses HP is marked at once
        {"SansHeures", "18.0", "0.0", "", ""},        // the loader's defaults, as decimals
        {"Demi", "17.5", "0.0", "8.5", "9.0"},
        {"Absent", "18", "0", "", ""},
    };
    for (const auto& c : cas) {
        auto& l = ligne(fenetre, c.nom);
        EXPECT_EQ(l.hp.widget()->text(), u(c.hp)) << c.nom;
        EXPECT_EQ(l.hsa.widget()->text(), u(c.hsa)) << c.nom;
        EXPECT_EQ(l.bloc1.widget()->text(), u(c.bloc1)) << c.nom;
        EXPECT_EQ(l.bloc2.widget()->text(), u(c.bloc2)) << c.nom;
        // No document entry sets this maximum, so each row falls back to 3, whether or not the
        // engine knows the teacher.
        EXPECT_EQ(l.nb_niveaux_max.texte(), "3") << c.nom;
        EXPECT_EQ(radio_coche(l), "") << c.nom;
    }
    // Four rows give a single line, whereas a grid without teachers has none.
    EXPECT_EQ(separateurs(fenetre), 1);
}

// Checks that creer_tableau rereads its sources instead of keeping what was typed, by running the
// same verification before and after the edits.
TEST_F(FenetreContraintesTest, ReconstructionRelitLeDocument) {
    auto* fenetre = ouvrir(document({
        {"T1", Valeur{{"hp", "18"},
                      {"niveaux", {{"6e", {{"max", "2"}, {"fixe", true}}}, {"3e", {{"max", ""}}}}},
                      {"nb_niveaux_max", "2"},
                      {"niveau_souhait", "5e"}}},
        {"T2", Valeur{{"niveau_souhait", "2nde"}}},
    }));
    // Looks the rows up again on each call, because the rebuild replaces the content of vars and
    // references taken earlier must not be used after it.
    auto verifier = [&] {
        auto& t1 = ligne(fenetre, "T1");
        EXPECT_EQ(t1.hp.widget()->text(), "18.0");
        EXPECT_EQ(t1.niveaux.chercher("6e")->get()->max.widget()->text(), "2");
        EXPECT_TRUE(t1.niveaux.chercher("6e")->get()->fixe.widget()->isChecked());
        EXPECT_FALSE(t1.niveaux.chercher("5e")->get()->fixe.coche());
        EXPECT_EQ(t1.nb_niveaux_max.widget()->text(), "2");
        EXPECT_EQ(radio_coche(t1), "5e");
        // A wished level that names no level: no button checked, the row keeps the name.
        auto& t2 = ligne(fenetre, "T2");
        EXPECT_EQ(radio_coche(t2), "(aucun)");
        EXPECT_EQ(t2.niveau_souhait.texte(), "2nde");
        // Two groups of 6e at 5.5 hours make 11.0, against 18 hours of HP and no HSA. The empty
        // maximum of 3e adds nothing.
        EXPECT_EQ(fenetre->statusbar->text(), u("T1: ✅ 11.0/18.0h"));
    };
    verifier();

    // Typed and not saved: the grid's own rebuild brings back the engine's hours and the
    // document's values (the editing commands put the typed values back over them).
    auto& t1 = ligne(fenetre, "T1");
    // Each kind of field is changed to a value that differs from the document, since a field left
    // equal would pass the second verification even if the rebuild had not restored it.
    taper(t1.hp.widget(), "20");
    taper(t1.niveaux.chercher("6e")->get()->max.widget(), "3");
    QTest::mouseClick(t1.niveaux.chercher("6e")->get()->fixe.widget(), Qt::LeftButton);
    QTest::mouseClick(t1.niveau_souhait.bouton(""), Qt::LeftButton);
    taper(t1.nb_niveaux_max.widget(), "1");
    EXPECT_EQ(t1.hp.texte(), "20");
    EXPECT_FALSE(t1.niveaux.chercher("6e")->get()->fixe.coche());
    EXPECT_EQ(t1.niveau_souhait.texte(), "");
    EXPECT_EQ(radio_coche(t1), "");
    EXPECT_EQ(t1.nb_niveaux_max.texte(), "1");
    // T2 started with no button checked and the unknown name "2nde". Choosing 4e replaces that
    // name, so the rebuild must bring back both the name and the unchecked state.
    QTest::mouseClick(ligne(fenetre, "T2").niveau_souhait.bouton("4e"), Qt::LeftButton);
    EXPECT_EQ(ligne(fenetre, "T2").niveau_souhait.texte(), "4e");

    fenetre->creer_tableau();
    verifier();
}

// The grid reads the document again at each rebuild, so the file may have become unusable since it
// was loaded. Such content must leave the engine's hours in place and the other fields at their
// defaults, without a dialog.
TEST_F(FenetreContraintesTest, DocumentIlliblePendantLeRemplissageEstIgnore) {
    const Valeur valide = document({{"T1", Valeur{{"hp", "18"}, {"hsa", "1"}}}});
    // The damage moves inward from one text to the next: invalid JSON, a root that is not an
    // object, a list of teachers, a teacher given as text, fields of the wrong type, and finally
    // wrong types inside a level.
    const char* documents[] = {
        "{ pas du json",
        "[1, 2]",
        R"({"enseignants": [1]})",
        R"({"enseignants": {"T1": "texte"}})",
        R"({"enseignants": {"T1": {"niveaux": [1], "nb_niveaux_max": {"a": 1},
            "niveau_souhait": [1]}}})",
        R"({"enseignants": {"T1": {"niveaux": {"6e": 5, "5e": {"max": true, "fixe": "oui"},
            "4e": {"max": {}, "fixe": 1}}}}})",
    };
    for (const char* texte : documents) {
        // A fresh window on the valid document for each case, so the engine holds 18 and 1 hours
        // again and nothing carries over from the previous text.
        auto* fenetre = ouvrir(valide);
        // The file changes on disk after the engine loaded it.
        ecrire("preferences.json", texte);
        fenetre->creer_tableau();
        auto& t1 = ligne(fenetre, "T1");
        EXPECT_EQ(t1.hp.texte(), "18.0") << texte;
        EXPECT_EQ(t1.hsa.texte(), "1.0") << texte;
        EXPECT_EQ(t1.nb_niveaux_max.texte(), "3") << texte;
        EXPECT_EQ(t1.niveau_souhait.texte(), "") << texte;
        // A wrong type counts as no value: a maximum of true or {} leaves the field empty, and
        // "fixe" given as "oui" or 1 leaves the box unchecked.
        for (const auto& [niveau, champs] : t1.niveaux) {
            EXPECT_EQ(champs->max.texte(), "") << texte;
            EXPECT_FALSE(champs->fixe.coche()) << texte;
        }
        EXPECT_TRUE(dialogues.appels.empty()) << texte;
        // With every maximum empty there is no sum to report for T1, so the bar stays at its idle
        // text.
        EXPECT_EQ(fenetre->statusbar->text(), u("Prêt")) << texte;
    }

    // A missing file too; numbers and nulls where texts are expected are read.
    auto* fenetre = ouvrir(valide);
    // Only the file goes; the engine keeps what it loaded, so the hours still show.
    std::filesystem::remove(chemin);
    fenetre->creer_tableau();
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "18.0");
    ecrire("preferences.json", R"({"enseignants": {"T1": {"nb_niveaux_max": 2,
        "niveau_souhait": null, "niveaux": {"6e": {"max": 3, "fixe": null}}}}})");
    fenetre->creer_tableau();
    EXPECT_EQ(ligne(fenetre, "T1").nb_niveaux_max.texte(), "2");
    EXPECT_EQ(ligne(fenetre, "T1").niveaux.chercher("6e")->get()->max.texte(), "3");
    // Three groups of 6e at 5.5 hours make 16.5, against 18 + 1 = 19 hours.
    EXPECT_EQ(fenetre->statusbar->text(), u("T1: ✅ 16.5/19.0h"));
}

// Without levels the grid is replaced by a single message, and no row is created even though the
// document has a teacher.
TEST_F(FenetreContraintesTest, SansNiveau) {
    Valeur doc = document({{"T1", Valeur{{"hp", "18"}}}}, Valeur::array());
    auto* fenetre = ouvrir(doc);
    EXPECT_TRUE(fenetre->vars.empty());
    EXPECT_EQ(textes_labels(fenetre->scrollable_frame),
              QStringList{u("Aucun niveau défini. Veuillez ajouter des niveaux.")});
    // The message is the only label in the frame, as the list above shows, so the first QLabel
    // found is the right one.
    auto* message = fenetre->scrollable_frame->findChild<QLabel*>();
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor("red"));
    EXPECT_EQ(message->font().pointSize(), 12);
    EXPECT_TRUE(message->font().bold());
    EXPECT_EQ(fenetre->label_niveaux->text(), u("(aucun niveau défini)"));
    EXPECT_EQ(fenetre->combo_supprimer_niveau->count(), 0);
    EXPECT_EQ(fenetre->label_total_heures->text(), "Total heures : en attente");
    EXPECT_FALSE(fenetre->btn_sauvegarder->isEnabled());

    // A rebuild after the last level went away leaves no row behind either.
    auto* autre = ouvrir(enseignants_a(2, "18", "0"));
    ASSERT_EQ(autre->vars.size(), 2u);
    // Emptying the list changes nothing on screen. The index, the summaries and the grid are then
    // refreshed in that order, as each call covers its own part.
    autre->niveaux_data_liste.clear();
    autre->indexer_niveaux();
    autre->mettre_a_jour_affichage_niveaux();
    autre->creer_tableau();
    EXPECT_TRUE(autre->vars.empty());
    EXPECT_EQ(autre->label_niveaux->text(), u("(aucun niveau défini)"));
    EXPECT_EQ(textes_labels(autre->scrollable_frame).size(), 1);
}

// Changes the window's lists directly and checks that each refresh method brings its own summary
// up to date.
TEST_F(FenetreContraintesTest, ResumesApresModification) {
    auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
    fenetre->niveaux_data_liste.push_back(
        {Valeur{{"nom", "2nde"}, {"heures", 4}, {"groupes", 3}, {"max_par_enseignant", 3}}});
    fenetre->niveaux_data_liste.push_back({Valeur{{"nom", "1re"}, {"heures", 4.5}}});
    fenetre->indexer_niveaux();
    fenetre->mettre_a_jour_affichage_niveaux();
    // Hours appear as the document stores them, so the integer 4 gives "4h" while 4.5 gives
    // "4.5h". A level without a group count is shown with 0.
    EXPECT_EQ(fenetre->label_niveaux->text(),
              "6e (5.5h, 8 groupes) | 5e (4.0h, 8 groupes) | 4e (4.0h, 7 groupes) | "
              "3e (4.0h, 7 groupes) | 2nde (4h, 3 groupes) | 1re (4.5h, 0 groupes)");
    EXPECT_EQ(fenetre->niveaux_liste,
              (std::vector<std::string>{"6e", "5e", "4e", "3e", "2nde", "1re"}));
    EXPECT_EQ(fenetre->combo_supprimer_niveau->count(), 6);
    // After a refresh the first entry is selected, unlike on opening, where the index is -1.
    EXPECT_EQ(fenetre->combo_supprimer_niveau->currentText(), "6e");

    // The rebuilt grid has their columns; a level without maximum or hours takes 3 and 4.
    fenetre->niveaux_data_liste.push_back({Valeur{{"nom", "Tle"}, {"groupes", 1}}});
    fenetre->indexer_niveaux();
    fenetre->mettre_a_jour_affichage_niveaux();
    fenetre->creer_tableau();
    // The headings of the added levels start after the five fixed ones and the eight of the first
    // four levels, hence index 13, with two labels for each of the three.
    EXPECT_EQ(textes_labels(fenetre->scrollable_frame).mid(13, 6),
              (QStringList{"2nde", "(max 3)", "1re", "(max 3)", "Tle", "(max 3)"}));
    EXPECT_EQ(ligne(fenetre, "T1").niveaux.size(), 7u);
    const moteur::HeuresParGroupe heures = fenetre->heures_par_groupe();
    ASSERT_EQ(heures.size(), 7u);
    // The pairs follow the order of the levels, so index 4 is the first one added. Its integer 4
    // is converted to 4.0, and Tle at index 6 has no hours and takes the default.
    EXPECT_EQ(heures[4], std::make_pair(std::string("2nde"), 4.0));
    EXPECT_EQ(heures[5].second, 4.5);
    EXPECT_EQ(heures[6].second, 4.0);
    taper(ligne(fenetre, "T1").niveaux.chercher("1re")->get()->max.widget(), "2");
    taper(ligne(fenetre, "T1").niveaux.chercher("Tle")->get()->max.widget(), "1");
    // Two groups of 1re at 4.5 hours and one of Tle at the default 4 make 13.0, so the added
    // levels count in the sum like the loaded ones.
    EXPECT_EQ(fenetre->statusbar->text(), u("T1: ✅ 13.0/18.0h"));

    // T2 is put first so that the selected text proves the combo box follows the list's order and
    // not the alphabet.
    fenetre->enseignants_liste = {"T2", "T1", "T3"};
    fenetre->mettre_a_jour_enseignants();
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(3 enseignants)");
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->currentText(), "T2");

    // Only the file name is shown: the folder "sous" must not appear in the label.
    fenetre->fichier_preferences = dossier / "sous" / "autre.json";
    fenetre->mettre_a_jour_label_fichier();
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 autre.json"));
}

// Each press creates its own window instead of raising an open one, and closing a window must
// destroy it rather than hide it, or closed windows would pile up under the main window.
TEST_F(FenetreContraintesTest, ChaqueAppuiOuvreUneFenetreEtFermerLaDetruit) {
    principale =
        std::make_unique<FenetrePrincipale>(dialogues, std::vector<std::filesystem::path>{});
    principale->show();
    auto* saisir = bouton(principale.get(), "📝 Saisir les contraintes");
    ASSERT_NE(saisir, nullptr);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(saisir, Qt::LeftButton);
    auto fenetres = principale->findChildren<FenetreContraintes*>();
    ASSERT_EQ(fenetres.size(), 3);

    // "❌ Fermer", the menu entry and the window's close button each close one window.
    QList<QPointer<QMainWindow>> cadres;
    for (auto* fenetre : fenetres) cadres << fenetre->parent;
    QTest::mouseClick(bouton(cadres[0], "❌ Fermer"), Qt::LeftButton);
    // "❌ Fermer" is the last entry of the first menu, so it is reached by position.
    cadres[1]->menuBar()->actions()[0]->menu()->actions().last()->trigger();
    cadres[2]->close();
    // An object released with deleteLater lives until its DeferredDelete event is delivered. No
    // event loop runs here to do so, hence the explicit delivery before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& cadre : cadres) EXPECT_TRUE(cadre.isNull());
    EXPECT_TRUE(principale->findChildren<FenetreContraintes*>().isEmpty());
}

// Ten levels and 25 teachers make a grid larger than the canvas in both directions; the small grid
// at the end covers the opposite case.
TEST_F(FenetreContraintesTest, LaGrilleDefileQuandElleDepasse) {
    Valeur niveaux = Valeur::array();
    for (const char* nom : {"6e", "5e", "4e", "3e", "2nde", "1re", "Tle", "BTS1", "BTS2", "CPGE"})
        niveaux.push_back(
            Valeur{{"nom", nom}, {"heures", 4.0}, {"groupes", 2}, {"max_par_enseignant", 3}});
    std::vector<std::pair<std::string, Valeur>> enseignants;
    for (int i = 1; i <= 25; ++i)
        enseignants.emplace_back("Enseignant " + std::to_string(i), Valeur{{"hp", "18"}});
    auto* fenetre = ouvrir(document(enseignants, niveaux));
    auto* vue = fenetre->canvas->viewport();
    const QSize naturelle = fenetre->scrollable_frame->sizeHint();
    // Without an overflow in both directions the scroll bar checks below would prove nothing, so
    // the test stops here.
    ASSERT_GT(naturelle.width(), vue->width());
    ASSERT_GT(naturelle.height(), vue->height());
    // The grid keeps its natural size: every column can be scrolled into view.
    EXPECT_EQ(fenetre->scrollable_frame->size(), naturelle);
    // A scroll bar's maximum is the part of the content that does not fit: the grid's size less
    // the viewport's.
    EXPECT_EQ(fenetre->canvas->horizontalScrollBar()->maximum(), naturelle.width() - vue->width());
    EXPECT_EQ(fenetre->canvas->verticalScrollBar()->maximum(), naturelle.height() - vue->height());
    fenetre->parent->resize(1800, 800);
    // The new size reaches the canvas and the grid through events, which must be processed before
    // measuring. The maximum below holds whether or not 1800 pixels are enough for the ten levels.
    QApplication::processEvents();
    EXPECT_EQ(fenetre->scrollable_frame->width(), std::max(naturelle.width(), vue->width()));

    // A small grid takes the canvas's width and keeps its own height.
    auto* petite = ouvrir(enseignants_a(2, "18", "0"));
    EXPECT_EQ(petite->scrollable_frame->width(), petite->canvas->viewport()->width());
    EXPECT_EQ(petite->scrollable_frame->height(), petite->scrollable_frame->sizeHint().height());
    EXPECT_EQ(petite->canvas->horizontalScrollBar()->maximum(), 0);
}

// The canvas is white, under the rows as well as between their fields.
TEST_F(FenetreContraintesTest, ToileBlanche) {
    // Two rows leave part of the canvas empty, which the points below the grid need.
    auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
    fenetre->parent->show();
    QApplication::processEvents();
    const QImage image = fenetre->canvas->viewport()->grab().toImage();
    // Requires more than 10 pixels of bare canvas, so that the point taken 5 pixels under the grid
    // is really outside it.
    ASSERT_GT(image.height(), fenetre->scrollable_frame->height() + 10);
    const int sous_les_lignes = fenetre->scrollable_frame->height() + 5;
    // Two points lie in the top corners of the grid, where its own background shows, one just
    // under the last row and one near the bottom of the canvas.
    for (const QPoint point :
         {QPoint(2, 2), QPoint(image.width() - 3, 2), QPoint(2, sous_les_lignes),
          QPoint(image.width() / 2, image.height() - 3)})
        EXPECT_EQ(image.pixelColor(point), QColor(Qt::white)) << point.x() << "," << point.y();
}

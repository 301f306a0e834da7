/*
 * Exercises the main window as a user would, by building a FenetrePrincipale and reading its
 * widgets, fields and status bar. Construction already looks for a preferences document, so a test
 * that needs one writes it under the test directory first. File choices and message boxes go
 * through the scripted dialogue object, which supplies the answers and logs the calls. The loaded
 * levels and teachers live in the engine state behind moteur::etat(), which the window displays
 * and some tests check directly.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "dialogues_scriptes.h"
#include "document/preferences.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "moteur/departement/etat.h"
#include "outils.h"

namespace {

// Returns the text of one top-level row so that a whole row is compared at once. topLevelItem()
// gives null past the last row and the result is dereferenced, so index must be that of an
// existing row.
QStringList ligne(QTreeWidget* table, int index) {
    QStringList cellules;
    auto* item = table->topLevelItem(index);
    for (int i = 0; i < table->columnCount(); ++i) cellules << item->text(i);
    return cellules;
}

// Mixes value kinds on purpose: hours as strings ("18") and as a number (20), shares as 9.0 and as
// 9, a null constraint, and no "hsa" for Petit. "Absent" is listed without a record. The expected
// cells below depend on these exact spellings, so tidying the numbers would break them.
const char* DOCUMENT = R"({
    "enseignants": {
        "Martin": {"hp": "18", "hsa": "2", "contrainte_repartition": [9.0, 9.0]},
        "Roux": {"hp": "18", "hsa": "0", "contrainte_repartition": [9, 9]},
        "Petit": {"hp": 20, "contrainte_repartition": null}
    },
    "niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4, "groupes": 8, "max_par_enseignant": 2}
    ],
    "enseignants_liste": ["Martin", "Roux", "Petit", "Absent"],
    "etablissement": "Collège Est",
    "matiere": "Maths"
})";

class FenetrePrincipaleTest : public TestFenetre {
  protected:
    // The candidate directories all lie under the test directory, so the result depends only on
    // what a test has written there. Their order matters: app comes before courant, and courant
    // before maison.
    std::vector<std::filesystem::path> chemins() const {
        return document::chemins_demarrage(dossier / "app", dossier / "courant",
                                           dossier / "maison");
    }
    // As a fixture member it outlives the windows, which are locals of the test bodies, and its
    // log can still be read after a call returns.
    DialoguesScriptes dialogues;
};

}  // namespace

TEST_F(FenetrePrincipaleTest, SansDocumentChargeLesDonneesParDefaut) {
    // Nothing has been written under the test directory, so no candidate exists and the built-in
    // data is used.
    FenetrePrincipale fenetre(dialogues, chemins());
    EXPECT_EQ(fenetre.statusbar->text(),
              QString::fromUtf8(
                  "⚠️ Aucun fichier de préférences - Données par défaut chargées"));
    EXPECT_FALSE(fenetre.fichier_preferences.has_value());
    EXPECT_EQ(fenetre.windowTitle(), QString());  // the program sets no title
    ASSERT_EQ(fenetre.tree_niveaux->topLevelItemCount(), 5);
    EXPECT_EQ(ligne(fenetre.tree_niveaux, 0), (QStringList{"6e", "5.5", "8", "3"}));
    // Hours keep the form they were given in: a decimal default shows as "4.0", while the integer
    // 4 in DOCUMENT shows as "4".
    EXPECT_EQ(ligne(fenetre.tree_niveaux, 3), (QStringList{"3e", "4.0", "7", "2"}));
    // The last row is a sum, not a level. Only the groups are added up, giving 30 over the four
    // levels, 7 of them from 3e.
    EXPECT_EQ(ligne(fenetre.tree_niveaux, 4), (QStringList{"Total", "", "30", ""}));
    EXPECT_EQ(fenetre.tree_ens->topLevelItemCount(), 0);
    // Counts the four levels without the "Total" row, hence 4 here against 5 rows in the table.
    EXPECT_EQ(fenetre.label_info->text(), "Total niveaux : 4 | Enseignants : 0");
    EXPECT_FALSE(fenetre.btn_resultats->isEnabled());
    EXPECT_EQ(fenetre.minimumSize(), QSize(800, 680));
}

TEST_F(FenetrePrincipaleTest, DemarrageEssaieLesEmplacementsDansLOrdre) {
    // The first candidate cannot be parsed and must be skipped without ending the search. The
    // second is valid and wins, so the third, though valid JSON, must leave no trace in the title.
    ecrire("app/preferences_defaut.json", "{ pas du json");
    ecrire("courant/preferences.json", DOCUMENT);
    ecrire("maison/preferences_defaut.json", R"({"etablissement": "Trop tard"})");
    FenetrePrincipale fenetre(dialogues, chemins());
    EXPECT_EQ(fenetre.statusbar->text(),
              QString::fromUtf8("✅ Préférences chargées : preferences.json"));
    EXPECT_EQ(fenetre.fichier_preferences, dossier / "courant" / "preferences.json");
    EXPECT_EQ(fenetre.windowTitle(), QString::fromUtf8("Collège Est - Maths - v2.1"));
    EXPECT_EQ(fenetre.enseignants_liste,
              (std::vector<std::string>{"Martin", "Roux", "Petit", "Absent"}));
    EXPECT_TRUE(dialogues.appels.empty());  // the start-up shows no message box
}

TEST_F(FenetrePrincipaleTest, DemarrageSansDocumentValideAfficheLeDernierRepli) {
    // Valid JSON, but the level has only a name. A document missing required keys is passed over
    // like an unreadable one.
    ecrire("app/preferences.json", R"({"niveaux": [{"nom": "6e"}]})");
    FenetrePrincipale fenetre(dialogues, chemins());
    EXPECT_EQ(fenetre.statusbar->text(),
              QString::fromUtf8(
                  "⚠️ Aucun fichier de préférences - Données par défaut chargées"));
    // Four default levels, not the single one of the rejected document: a failed candidate leaves
    // nothing behind in the engine.
    EXPECT_EQ(moteur::etat().niveaux.size(), 4u);
}

TEST_F(FenetrePrincipaleTest, TablesDesEnseignants) {
    ecrire("app/preferences_defaut.json", DOCUMENT);
    FenetrePrincipale fenetre(dialogues, chemins());
    ASSERT_EQ(fenetre.tree_ens->topLevelItemCount(), 3);  // "Absent" has no record
    // Both the base hours and the extra hours are read from strings and shown with one decimal.
    // The shares keep their written form, 9.0 here and 9 for Roux.
    EXPECT_EQ(ligne(fenetre.tree_ens, 0), (QStringList{"Martin", "18.0h + 2.0h", "9.0+9.0h"}));
    // Extra hours of zero are left out instead of being shown as "+ 0.0h".
    EXPECT_EQ(ligne(fenetre.tree_ens, 1), (QStringList{"Roux", "18.0h", "9+9h"}));
    // A missing "hsa" behaves like zero, and a null constraint shows as a dash.
    EXPECT_EQ(ligne(fenetre.tree_ens, 2), (QStringList{"Petit", "20.0h", "-"}));
    EXPECT_EQ(ligne(fenetre.tree_niveaux, 1), (QStringList{"5e", "4", "8", "2"}));
    // The count follows the three teachers with a record, although the list in the document has
    // four names.
    EXPECT_EQ(fenetre.label_info->text(), "Total niveaux : 2 | Enseignants : 3");
}

TEST_F(FenetrePrincipaleTest, Titres) {
    FenetrePrincipale fenetre(dialogues, chemins());
    // The version is appended as soon as one part is present, and a separator stands only between
    // parts that exist. The last case replaces the whole title, version included.
    const struct {
        const char* etablissement;
        const char* matiere;
        const char* titre;
    } cas[] = {
        {"Collège Est", "Maths", "Collège Est - Maths - v2.1"},
        {"Collège Est", "", "Collège Est - v2.1"},
        {"", "Maths", "Maths - v2.1"},
        {"", "", "Horalis"},
    };
    for (const auto& c : cas) {
        fenetre.etablissement = c.etablissement;
        fenetre.matiere = c.matiere;
        // Writing the fields does not refresh the title, so each case asks for it explicitly.
        fenetre.mettre_a_jour_titre();
        EXPECT_EQ(fenetre.windowTitle(), QString::fromUtf8(c.titre));
    }
}

TEST_F(FenetrePrincipaleTest, ChargerDesPreferences) {
    ecrire("app/preferences_defaut.json", DOCUMENT);
    FenetrePrincipale fenetre(dialogues, chemins());
    // One solution with no content is enough to enable the results button. The constraint on
    // Martin is stored too, so that the end of the test can tell what a load clears from what it
    // keeps.
    fenetre.set_solutions(moteur::ListeSolutions::depuis({moteur::Solution{}}), {{"Martin", {}}},
                          {}, {});
    ASSERT_TRUE(fenetre.btn_resultats->isEnabled());

    // Cancelled: nothing changes, not even the status bar.
    fenetre.afficher_statut("avant");
    // No file has been queued in the dialogue object, which makes it answer as if the user had
    // cancelled.
    fenetre.ouvrir_preferences();
    EXPECT_EQ(dialogues.dernier().genre, "ouvrir");
    EXPECT_EQ(dialogues.dernier().titre, QString::fromUtf8("Charger un fichier de préférences"));
    EXPECT_EQ(dialogues.dernier().extension, ".json");
    ASSERT_EQ(dialogues.dernier().types.size(), 2);
    EXPECT_EQ(dialogues.dernier().types[0].libelle, "Fichiers JSON");
    EXPECT_EQ(dialogues.dernier().types[1].motif, "*.*");
    EXPECT_EQ(fenetre.statusbar->text(), "avant");

    // Without "etablissement" and "matiere": the earlier values stay.
    const auto autre = ecrire("autre.json", R"({"enseignants_liste": []})");
    dialogues.fichiers.push_back(QString::fromStdString(autre.string()));
    fenetre.ouvrir_preferences();
    EXPECT_EQ(fenetre.statusbar->text(), QString::fromUtf8("✅ Préférences chargées : autre.json"));
    EXPECT_EQ(fenetre.windowTitle(), QString::fromUtf8("Collège Est - Maths - v2.1"));
    // The new document lists no teacher, so the table is emptied even though the title keeps its
    // earlier parts.
    EXPECT_EQ(fenetre.tree_ens->topLevelItemCount(), 0);
    EXPECT_EQ(fenetre.fichier_preferences, autre);
    // Solutions belong to the document they were computed from, so a successful load drops them
    // and disables the button again.
    EXPECT_FALSE(fenetre.btn_resultats->isEnabled());
    EXPECT_TRUE(fenetre.solutions.empty());
    EXPECT_EQ(fenetre.contraintes_utilisateur.size(), 1u);  // the stored constraints stay
}

TEST_F(FenetrePrincipaleTest, ChargementRateGardeTout) {
    ecrire("app/preferences_defaut.json", DOCUMENT);
    FenetrePrincipale fenetre(dialogues, chemins());
    const auto titre = fenetre.windowTitle();
    // The new establishment is readable and only "groupes" is missing further on. If values were
    // applied as they were read, the title would already say "Autre" when the error came up.
    const auto mauvais = ecrire("mauvais.json", R"({"etablissement": "Autre",
        "niveaux": [{"nom": "6e", "heures": 5.5, "max_par_enseignant": 3}]})");
    dialogues.fichiers.push_back(QString::fromStdString(mauvais.string()));
    fenetre.ouvrir_preferences();
    // Unlike at start-up, a failed load the user asked for shows a message box as well as the
    // status bar text.
    EXPECT_EQ(dialogues.resume().last(),
              QString::fromUtf8("erreur: Erreur | Erreur lors du chargement : 'groupes'"));
    EXPECT_EQ(fenetre.statusbar->text(), QString::fromUtf8("❌ Erreur : 'groupes'"));
    EXPECT_EQ(fenetre.windowTitle(), titre);
    // Two levels plus the "Total" row, as before the attempt.
    EXPECT_EQ(fenetre.tree_niveaux->topLevelItemCount(), 3);
    EXPECT_EQ(fenetre.fichier_preferences, dossier / "app" / "preferences_defaut.json");
    EXPECT_EQ(moteur::etat().niveaux.size(), 2u);
    // Four names, since the engine's list includes "Absent", which the table leaves out.
    EXPECT_EQ(moteur::etat().enseignants.size(), 4u);
}

TEST_F(FenetrePrincipaleTest, SolutionsEtResultats) {
    FenetrePrincipale fenetre(dialogues, chemins());
    // Called directly because the button is disabled at this point; the method has its own check
    // for an empty list.
    fenetre.ouvrir_resultats();
    EXPECT_EQ(
        dialogues.resume().last(),
        QString::fromUtf8(
            "avertissement: Attention | Aucune solution trouvée. Lancez d'abord la recherche."));

    fenetre.etablissement = "Collège Est";
    // The title joins the establishment written to the field just above with the subject passed as
    // the last argument.
    fenetre.set_solutions(moteur::ListeSolutions::depuis({moteur::Solution{}, moteur::Solution{}}),
                          {}, {}, {}, std::string(), std::string("Maths"));
    EXPECT_TRUE(fenetre.btn_resultats->isEnabled());
    EXPECT_EQ(fenetre.statusbar->text(), QString::fromUtf8("✅ 2 solution(s) trouvée(s)"));
    EXPECT_EQ(fenetre.windowTitle(), QString::fromUtf8("Collège Est - Maths - v2.1"));

    // The results window opens modal, above the main window, on the stored solutions.
    fenetre.ouvrir_resultats();
    // Pending work has to run before the results window is looked up and inspected.
    attendre_taches();
    // Found only because the results window is a child of the main window.
    auto* resultats = fenetre.findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    EXPECT_TRUE(resultats->isVisible());
    EXPECT_TRUE(resultats->isModal());
    EXPECT_EQ(resultats->vue.toutes().size(), 2u);
    EXPECT_EQ(resultats->windowTitle(), QString::fromUtf8("Résultats - Maths - Collège Est"));
    // Closed so that no modal window stays over the main one during the steps below.
    resultats->close();

    fenetre.set_solutions(solutions_en_nombre("123456789012345678901234", {}), {}, {}, {});
    // Beyond 15 digits, rounded; every digit in the tooltip.
    EXPECT_EQ(fenetre.statusbar->text(), QString::fromUtf8("✅ 1,23 × 10²³ solution(s) trouvée(s)"));
    EXPECT_EQ(fenetre.statusbar->toolTip(),
              QString::fromUtf8("123456789012345678901234 solution(s) trouvée(s)"));

    // An empty list is a valid outcome of a search: it replaces the earlier solutions, disables
    // the button and is reported as a failure to find any.
    fenetre.set_solutions(moteur::ListeSolutions(), {}, {}, {});
    EXPECT_FALSE(fenetre.btn_resultats->isEnabled());
    EXPECT_EQ(fenetre.statusbar->text(), QString::fromUtf8("❌ Aucune solution trouvée"));
}

TEST_F(FenetrePrincipaleTest, APropos) {
    FenetrePrincipale fenetre(dialogues, chemins());
    fenetre.a_propos();
    EXPECT_EQ(dialogues.dernier().titre, QString::fromUtf8("À propos"));
    EXPECT_EQ(dialogues.dernier().texte,
              QString::fromUtf8("Horalis - v2.1\n\n\n\n\n\nLangage : C++ / Qt 6"));
}

TEST_F(FenetrePrincipaleTest, ErreurDAffichage) {
    // "huit" is present but is not a number, so the fault comes up when the table is filled and
    // not when the document is loaded.
    ecrire("app/preferences_defaut.json", R"({"niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.0, "groupes": "huit", "max_par_enseignant": 3}]})");
    FenetrePrincipale fenetre(dialogues, chemins());
    // The document loads (the loader does not check kinds); the table shows what it can.
    EXPECT_EQ(fenetre.statusbar->text(),
              QString::fromUtf8("✅ Préférences chargées : preferences_defaut.json"));
    // After construction the status bar holds the load message; filling the table once more leaves
    // the display error there to be read.
    fenetre.mettre_a_jour_affichage();
    EXPECT_EQ(
        fenetre.statusbar->text(),
        QString::fromUtf8(
            "⚠️ Erreur d'affichage : 'groupes' du niveau '5e' n'est pas un nombre entier"));
    // Two rows, where a complete table for two levels would have three with "Total".
    EXPECT_EQ(fenetre.tree_niveaux->topLevelItemCount(), 2);
}

// The levels table is as tall as its rows: no empty row under "Total", and "Total" fully shown.
TEST_F(FenetrePrincipaleTest, TableDesNiveauxALaHauteurDeSesLignes) {
    FenetrePrincipale fenetre(dialogues, chemins());
    // Row positions and the viewport height mean something only once the window has been shown and
    // its layout events processed.
    fenetre.show();
    QApplication::processEvents();
    auto* table = fenetre.tree_niveaux;
    // Stops the test before topLevelItem(4) could return null.
    ASSERT_EQ(table->topLevelItemCount(), 5);
    const QRect total = table->visualItemRect(table->topLevelItem(4));
    EXPECT_LE(total.bottom(), table->viewport()->height());
    // Less than one row may be left under "Total". With rows 20 pixels high, "Total" ends at 99; a
    // viewport of 100 passes both checks, while one of 120 fails this one since 99 + 20 is 119.
    EXPECT_GE(total.bottom() + total.height(), table->viewport()->height());
    // Names are never cut: the first column is at least as wide as its longest text.
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance("Total"));
}

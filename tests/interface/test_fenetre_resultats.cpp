/*
 * Checks the results window: titles, browsing, hour marks, copying to the clipboard and export.
 * The fixture first loads teachers and levels into the engine, because the window is given only
 * solutions and constraints and takes the rest from that shared state. Tests then open a window on
 * generated solutions, act on it through its buttons or methods, and read back widgets, files or
 * the log of the scripted dialogues. Work that the window defers is awaited with attendre_taches()
 * before its effects are read.
 */
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

#include "dialogues_scriptes.h"
#include "interface/fenetre_resultats.h"
#include "interface/style.h"
#include "moteur/departement/chargement.h"
#include "outils.h"
#include "support/departements.h"
#include "support/fichiers.h"

namespace {

class FenetreResultatsTest : public TestFenetre {
  protected:
    // Runs before each test body, so the engine data is in place before a window is built and is
    // reset after a test that loads its own. The data also lists a teacher without a record, who
    // appears in the table as "SansFiche".
    void SetUp() override {
        TestFenetre::SetUp();
        moteur::charger_donnees(moteur::Valeur::parse(
            departements::durand_et_fixe({.groupes_5e = 4, .max_5e = 3, .sans_fiche = true})));
    }

    // `nombre` solutions; in solution i, Durand has i % 4 groups of 6e, so each is recognisable.
    static moteur::ListeSolutions solutions(int nombre) {
        // With 6e at 5.5 h and 5e at 4 h, Durand totals 5.5 × (i % 4) + 8 hours: 8 h in the first
        // solution and 19 h in the third. Fixe stays at 16 h. The expected rows below rest on
        // these figures.
        std::vector<moteur::Solution> liste;
        for (int i = 0; i < nombre; ++i)
            liste.push_back(
                {{"Durand", {{"6e", i % 4}, {"5e", 2}}}, {"Fixe", {{"6e", 0}, {"5e", 4}}}});
        return moteur::ListeSolutions::depuis(std::move(liste));
    }

    // The window has no parent, so the returned pointer is its sole owner. Pending tasks are run
    // first, so callers get a window whose deferred set-up is done.
    std::unique_ptr<FenetreResultats> ouvrir(int nombre, std::string etablissement = "Collège Est",
                                             std::string matiere = "Maths") {
        auto fenetre = std::make_unique<FenetreResultats>(
            nullptr, dialogues, solutions(nombre), moteur::ContraintesUtilisateur{},
            moteur::NiveauxSouhaites{}, moteur::NbNiveauxMax{}, etablissement, matiere);
        attendre_taches();
        return fenetre;
    }

    // The row must exist, since topLevelItem() returns null beyond the last one.
    static QStringList ligne(const FenetreResultats& f, int index) {
        QStringList cellules;
        for (int i = 0; i < f.tree->columnCount(); ++i)
            cellules << f.tree->topLevelItem(index)->text(i);
        return cellules;
    }

    // Goes through the entry field and a click, so the text is parsed and checked as it is for a
    // user.
    void aller(FenetreResultats& f, const QString& texte) {
        f.entry_index->setText(texte);
        QTest::mouseClick(f.btn_aller, Qt::LeftButton);
    }

    // Declared in the fixture so that it outlives the windows opened by the test bodies.
    DialoguesScriptes dialogues;
};

}  // namespace

TEST_F(FenetreResultatsTest, UneSeuleSolution) {
    auto f = ouvrir(1);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Résultats - Maths - Collège Est"));
    EXPECT_EQ(f->label_titre->text(),
              QString::fromUtf8("Collège Est - Maths - 1 solution(s) trouvée(s)"));
    // isHidden() asks about the label's own state, whereas isVisible() would also depend on the
    // window being on screen.
    EXPECT_TRUE(f->label_limite->isHidden());
    EXPECT_EQ(f->label_total->text(), "/ 1");
    // With a single solution there is nowhere to move, so the four arrows are disabled. The go
    // button stays active, as 1 is still a valid number to enter.
    for (auto* bouton : {f->btn_premier, f->btn_precedent, f->btn_suivant, f->btn_dernier})
        EXPECT_FALSE(bouton->isEnabled());
    EXPECT_TRUE(f->btn_aller->isEnabled());
    EXPECT_EQ(f->minimumSize(), QSize(900, 500));
}

TEST_F(FenetreResultatsTest, CentCinquanteSolutions) {
    auto f = ouvrir(150);
    EXPECT_EQ(f->label_titre->text(),
              QString::fromUtf8("Collège Est - Maths - 150 solution(s) trouvée(s)"));
    ASSERT_NE(f->label_limite, nullptr);
    EXPECT_FALSE(f->label_limite->isHidden());
    // The title gives the real count of 150, but only the first 100 can be browsed, and this label
    // says so.
    EXPECT_EQ(f->label_limite->text(), QString::fromUtf8(" (affichage des 100 premières)"));
    EXPECT_EQ(f->label_total->text(), "/ 100");
    EXPECT_FALSE(f->btn_precedent->isEnabled());
    EXPECT_TRUE(f->btn_suivant->isEnabled());

    QTest::mouseClick(f->btn_dernier, Qt::LeftButton);
    // The index counts from 0 and the entry field from 1, so the last browsable solution is 99
    // here and "100" on screen.
    EXPECT_EQ(f->index_actuel, 99);
    EXPECT_EQ(f->entry_index->text(), "100");
    EXPECT_EQ(ligne(*f, 0)[1], "3");  // 99 % 4
    EXPECT_FALSE(f->btn_suivant->isEnabled());
    EXPECT_TRUE(f->btn_premier->isEnabled());

    // Solution 101 exists among the 150 but lies past the browsing limit, so it is refused and the
    // position does not move.
    aller(*f, "101");
    EXPECT_EQ(dialogues.resume().last(),
              QString::fromUtf8("avertissement: Attention | Index invalide (1 à 100)"));
    EXPECT_EQ(f->index_actuel, 99);

    // The limit itself: at exactly 100 nothing is left out, so the note stays hidden.
    EXPECT_TRUE(ouvrir(100)->label_limite->isHidden());
}

// A count beyond 15 digits is shown rounded, with all its digits in the tooltip; the first 100
// solutions are browsed.
TEST_F(FenetreResultatsTest, NombreDeSolutionsImmense) {
    // Built directly because solutions() stores each solution in a vector, which is impossible for
    // a count of 23 digits.
    FenetreResultats f(
        nullptr, dialogues,
        solutions_en_nombre("10000000000000000000000",
                            {{"Durand", {{"6e", 1}, {"5e", 2}}}, {"Fixe", {{"6e", 0}, {"5e", 4}}}}),
        {}, {}, {}, "Collège Est", "Maths");
    attendre_taches();
    EXPECT_EQ(f.label_titre->text(),
              QString::fromUtf8("Collège Est - Maths - 1,00 × 10²² solution(s) trouvée(s)"));
    EXPECT_EQ(f.label_titre->toolTip(),
              QString::fromUtf8("10000000000000000000000 solution(s) trouvée(s)"));
    ASSERT_NE(f.label_limite, nullptr);
    EXPECT_FALSE(f.label_limite->isHidden());
    EXPECT_EQ(f.label_limite->text(), QString::fromUtf8(" (affichage des 100 premières)"));
    EXPECT_EQ(f.label_total->text(), "/ 100");
    QTest::mouseClick(f.btn_dernier, Qt::LeftButton);
    EXPECT_EQ(f.entry_index->text(), "100");
    // The hundredth solution can be reached without listing them all; each has the same content,
    // with one 6e group for Durand.
    EXPECT_EQ(ligne(f, 0)[1], "1");
}

TEST_F(FenetreResultatsTest, AllerAUnNumero) {
    auto f = ouvrir(10);
    // Two refusals are told apart: text that is not a whole number, such as "2.5" or "1e30", and a
    // whole number outside 1 to 10. 9223372036854775808 is one more than the largest signed 64-bit
    // value, so a parser limited to 64 bits would put it in the wrong group.
    const std::pair<const char*, const char*> cas[] = {
        {"abc", "Veuillez entrer un nombre valide."},
        {"2.5", "Veuillez entrer un nombre valide."},
        {"0", "Index invalide (1 à 10)"},
        {"-1", "Index invalide (1 à 10)"},
        // Whole numbers beyond 64 bits are out of range too, not unreadable.
        {"99999999999999999999", "Index invalide (1 à 10)"},
        {"-99999999999999999999", "Index invalide (1 à 10)"},
        {"9223372036854775808", "Index invalide (1 à 10)"},
        {"1e30", "Veuillez entrer un nombre valide."},
    };
    for (const auto& [texte, message] : cas) {
        aller(*f, texte);
        EXPECT_EQ(dialogues.dernier().texte, QString::fromUtf8(message)) << texte;
        // A refused entry leaves the current solution in place.
        EXPECT_EQ(f->index_actuel, 0);
    }
    // Taken after the refusals so that the later comparison proves the accepted entries raised no
    // message.
    const auto avant = dialogues.appels.size();
    aller(*f, QString::fromUtf8("\u00A04\u202F"));  // no-break spaces around it
    EXPECT_EQ(f->index_actuel, 3);
    // Ordinary spaces are trimmed as well; number 3 is index 2, where Durand has 2 % 4 = 2 groups
    // of 6e.
    aller(*f, " 3 ");
    EXPECT_EQ(f->index_actuel, 2);
    EXPECT_EQ(ligne(*f, 0)[1], "2");
    EXPECT_EQ(dialogues.appels.size(), avant);
    // The arrows start from the position reached through the entry field, here from index 2 to 1.
    QTest::mouseClick(f->btn_precedent, Qt::LeftButton);
    EXPECT_EQ(f->index_actuel, 1);
}

TEST_F(FenetreResultatsTest, MarquesEtEnseignantAbsent) {
    auto f = ouvrir(3);
    // Solution 3: Durand 2 × 5.5 + 2 × 4 = 19 h within 18 + 2; Fixe 16 h against exactly 18.
    f->afficher_solution(2);
    // The last column counts the levels in which the teacher has at least one group: two for
    // Durand, one for Fixe, none for SansFiche.
    EXPECT_EQ(ligne(*f, 0), (QStringList{"Durand", "2", "2", QString::fromUtf8("19.0h ✅"), "2"}));
    EXPECT_EQ(ligne(*f, 1), (QStringList{"Fixe", "0", "4", QString::fromUtf8("16.0h ❌"), "1"}));
    // This teacher is not in the solution at all, yet still gets a row, filled with zeros. Without
    // a record there are no hours to compare with, hence the question mark.
    EXPECT_EQ(ligne(*f, 2), (QStringList{"SansFiche", "0", "0", QString::fromUtf8("0.0h ❓"), "0"}));
    EXPECT_EQ(f->tree->headerItem()->text(3), "Total");
}

TEST_F(FenetreResultatsTest, TitresSelonEtablissementEtMatiere) {
    // The two titles follow different rules: the window title stays bare although a subject is
    // given, while the label in the window still starts with that subject.
    EXPECT_EQ(ouvrir(1, "", "Maths")->windowTitle(), QString::fromUtf8("Résultats"));
    EXPECT_EQ(ouvrir(1, "", "Maths")->label_titre->text(),
              QString::fromUtf8("Maths - 1 solution(s) trouvée(s)"));
    EXPECT_EQ(ouvrir(1, "Collège Est", "")->windowTitle(),
              QString::fromUtf8("Résultats -  - Collège Est"));
}

TEST_F(FenetreResultatsTest, CopierLaSolution) {
    // Replaces the fixture's teachers with Durand alone, so Fixe is left out of the copy although
    // the solutions still mention him. The document has no "niveaux", and the levels loaded
    // earlier remain, as the 6e and 5e columns below show.
    moteur::charger_donnees(moteur::Valeur::parse(R"({"enseignants_liste": ["Durand"],
        "enseignants": {"Durand": {"hp": "18", "hsa": "2"}}})"));
    auto f = ouvrir(1);
    // A known earlier text, so the check cannot pass on something already in the clipboard.
    QApplication::clipboard()->setText("ancien");
    f->copier();
    // The copy is tab-separated and has no mark after the hours. Two groups of 5e at 4 h give
    // 8.0h, and only one level is used.
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QString::fromUtf8("Collège Est - Maths - Solution\n\nEnseignant\t6e\t5e\tTotal\tNbNiv\n") +
            QString(60, '-') + "\nDurand\t0\t2\t8.0h\t1\n");
    EXPECT_EQ(
        dialogues.resume().last(),
        QString::fromUtf8("information: Copié | La solution a été copiée dans le presse-papiers."));

    f->afficher_solution(0);
    auto deux = ouvrir(3);
    deux->afficher_solution(2);
    // Here the text is read without going through the clipboard: 2 × 5.5 + 2 × 4 = 19.0h over two
    // levels.
    EXPECT_TRUE(deux->texte_copie().endsWith("Durand\t2\t2\t19.0h\t2\n"));
}

TEST_F(FenetreResultatsTest, ExporterToutesLesSolutions) {
    auto f = ouvrir(150);
    const auto txt = dossier / "rapport.txt";
    const auto csv = dossier / "rapport.csv";
    // Answers are used up in order: the first export gets the .txt path, the second the .csv path,
    // and the third finds none left, which counts as a cancel.
    dialogues.fichiers = {QString::fromStdString(txt.string()),
                          QString::fromStdString(csv.string())};
    f->exporter_txt();
    // The export finishes in deferred work, so the file and the closing message are checked only
    // after this wait.
    attendre_taches();
    // Each completed export logs two calls, the file dialogue and then the message, so the text
    // export takes entries 0 and 1 and the CSV export 2 and 3. The reference is used only before
    // the next export adds to the log.
    const auto& dialogue_txt = dialogues.appels[0];
    EXPECT_EQ(dialogue_txt.titre, "Exporter en TXT");
    EXPECT_EQ(dialogue_txt.extension, ".txt");
    EXPECT_EQ(dialogue_txt.types[0].libelle, "Fichiers texte");
    EXPECT_EQ(dialogue_txt.types[1].motif, "*.*");
    EXPECT_TRUE(dialogue_txt.nom_propose.startsWith("Maths_"))
        << dialogue_txt.nom_propose.toStdString();
    EXPECT_TRUE(dialogue_txt.nom_propose.endsWith(".txt"));
    EXPECT_EQ(dialogues.appels[1].texte, QString::fromUtf8("Export terminé : rapport.txt"));
    // All 150 solutions are exported; the limit of 100 applies to browsing alone.
    EXPECT_NE(support::lire_fichier(txt).find("Nombre total de solutions : 150"),
              std::string::npos);

    f->exporter_csv();
    attendre_taches();
    EXPECT_EQ(dialogues.appels[2].titre, "Exporter en CSV");
    EXPECT_EQ(dialogues.appels[2].types[0].motif, "*.csv");
    EXPECT_EQ(dialogues.appels[3].texte, QString::fromUtf8("Export terminé : rapport.csv"));
    const std::string contenu = support::lire_fichier(csv);
    // The last solution is present, and CSV lines end with a carriage return and a line feed.
    EXPECT_NE(contenu.find("SOLUTION 150\r\n"), std::string::npos);

    // Cancelled: nothing written, no message.
    const auto avant = dialogues.appels.size();
    f->exporter_txt();
    attendre_taches();
    // The one extra entry is the file dialogue itself.
    EXPECT_EQ(dialogues.appels.size(), avant + 1);
}

TEST_F(FenetreResultatsTest, ExportRateAfficheLErreur) {
    auto f = ouvrir(2);
    // An ordinary file stands where the path needs a directory, so the report cannot be created
    // below it.
    const auto fichier = ecrire("pas-un-dossier", "x");
    dialogues.fichiers = {QString::fromStdString((fichier / "rapport.txt").string())};
    // Shown so that the visibility check further down means something: a failed export must leave
    // the window open.
    f->show();
    f->exporter_txt();
    attendre_taches();
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    // Only the start of the message is compared, which leaves the wording of the cause open.
    EXPECT_TRUE(
        dialogues.dernier().texte.startsWith(QString::fromUtf8("Erreur lors de l'export : ")));
    EXPECT_TRUE(f->isVisible());

    // A read-only report is not replaced.
    const auto lecture = ecrire("lecture.csv", "ancien");
    // By default permissions() replaces the existing ones, so this leaves the owner the right to
    // read and removes the right to write.
    std::filesystem::permissions(lecture, std::filesystem::perms::owner_read);
    dialogues.fichiers = {QString::fromStdString(lecture.string())};
    f->exporter_csv();
    attendre_taches();
    EXPECT_EQ(dialogues.dernier().texte,
              QString::fromStdString("Erreur lors de l'export : Impossible d'écrire dans " +
                                     lecture.string() + " : permission refusée"));
    // The old content must survive whole, neither emptied nor partly overwritten by the refused
    // export.
    EXPECT_EQ(support::lire_fichier(lecture), "ancien");
}

// The arrows are drawn from a text font: on a disabled button they take the disabled text's
// grey instead of staying orange emoji.
TEST_F(FenetreResultatsTest, FlechesGrisesQuandDesactivees) {
    // Applied before the window is built, so that its buttons are drawn with the application's
    // fonts.
    style::configurer_styles();  // the colour emoji font among Arial's fallbacks
    auto f = ouvrir(3);
    f->show();
    QApplication::processEvents();
    // The window opens on the first solution, so going to the first is disabled even though there
    // are three.
    ASSERT_FALSE(f->btn_premier->isEnabled());
    const QImage image = f->btn_premier->grab().toImage();
    int colorees = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Both values run from 0 to 255. A grey has saturation 0 and is never counted, whereas
            // a strong orange is near the top of both scales. The brightness condition leaves out
            // almost black pixels, where tiny channel differences give a high saturation.
            if (c.hsvSaturation() > 80 && c.value() > 80) ++colorees;
        }
    EXPECT_EQ(colorees, 0);
    // QFontInfo reports the font really in use rather than the one requested, so a silent
    // substitution on the button would show up here.
    EXPECT_EQ(QFontInfo(f->btn_suivant->font()).family(), QFontInfo(style::police(10)).family());
}

// The results window's printout and PDF export of the solution shown, read back with
// poppler-utils.
#include <QPageLayout>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dialogues_scriptes.h"
#include "interface/fenetre_resultats.h"
#include "moteur/departement/chargement.h"
#include "outils.h"
#include "support/departements.h"
#include "support/fichiers.h"
#include "support/texte_pdf.h"

namespace {

// Each test starts with a department in the engine and a window browsing three known solutions.
// The dialogs are scripted: a test queues the answers first, triggers the command, then checks the
// recorded calls and the text read back from the PDF.
class ImpressionResultats : public TestFenetre {
  protected:
    void SetUp() override {
        TestFenetre::SetUp();
        // The solutions below name only Durand and Fixe, so the SansFiche row expected on the page
        // comes from this department, loaded before the window is built.
        moteur::charger_donnees(moteur::Valeur::parse(
            departements::durand_et_fixe({.hp_durand = "24", .sans_fiche = true})));
        // Solution i + 1: Durand i groups of 6e and 2 of 5e, Fixe the rest.
        std::vector<moteur::Solution> liste;
        // Every solution hands out the same totals: i + (4 - i) = 4 groups of 6e and 2 + 4 = 6 of
        // 5e. For i = 3, Durand has 3 and 2, Fixe 1 and 4.
        for (int i = 1; i <= 3; ++i)
            liste.push_back(
                {{"Durand", {{"6e", i}, {"5e", 2}}}, {"Fixe", {{"6e", 4 - i}, {"5e", 4}}}});
        fenetre = std::make_unique<FenetreResultats>(
            nullptr, dialogues, moteur::ListeSolutions::depuis(std::move(liste)),
            moteur::ContraintesUtilisateur{}, moteur::NiveauxSouhaites{}, moteur::NbNiveauxMax{},
            "Collège Est", "Maths");
        attendre_taches();
    }

    // Matches the whole label, emoji included, and returns null when no button has it, so callers
    // assert before clicking.
    QPushButton* bouton(const QString& texte) const {
        for (auto* b : fenetre->findChildren<QPushButton*>())
            if (b->text() == texte) return b;
        return nullptr;
    }

    // What the page of the third solution says, whatever prints it.
    static void attendre_troisieme_solution(const std::string& texte) {
        // The text is cut at the date, which changes from one run to the next; what lies between
        // it and the table is not compared.
        EXPECT_EQ(texte.substr(0, texte.find("Date : ")),
                  "Collège Est - Maths\nRépartition n° 3 sur 3\n");
        // Compared to the very end: the closing form feed ends the page, so anything printed after
        // the table would fail too.
        const std::string tableau = texte.substr(texte.find("Enseignant"));
        EXPECT_EQ(tableau,
                  "Enseignant 6e 5e Total NbNiv\n"
                  "Durand 3 2 24.5h ✔ 2\n"
                  "Fixe 1 4 21.5h ✘ 2\n"
                  "SansFiche 0 0 0.0h ? 0\n"
                  "Effectifs 4 6\n"
                  "Attendu 4 6\n"
                  "\f");
    }

    // Declared before the window that uses it, so it is destroyed after it.
    DialoguesScriptes dialogues;
    std::unique_ptr<FenetreResultats> fenetre;
};

}  // namespace

TEST_F(ImpressionResultats, ImprimerLaSolutionAffichee) {
    const auto pdf = dossier / "imprime.pdf";
    // One answer only: the first print goes to this file, the second finds none left.
    dialogues.impressions = {QString::fromStdString(pdf.string())};
    QTest::mouseClick(fenetre->btn_dernier, Qt::LeftButton);
    QPushButton* imprimer = bouton(QString::fromUtf8("🖨️ Imprimer"));
    ASSERT_NE(imprimer, nullptr);
    QTest::mouseClick(imprimer, Qt::LeftButton);

    ASSERT_EQ(dialogues.appels.size(), 1);  // the print dialog, and no message after it
    EXPECT_EQ(dialogues.dernier().genre, "imprimer");
    // Only the two ends of the title are checked; the part between them is left free.
    EXPECT_TRUE(dialogues.dernier().titre.startsWith("Maths_"))
        << dialogues.dernier().titre.toStdString();
    EXPECT_TRUE(dialogues.dernier().titre.endsWith("_solution 3"))
        << dialogues.dernier().titre.toStdString();
    EXPECT_EQ(dialogues.mise_en_page_imprimante.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogues.mise_en_page_imprimante.orientation(), QPageLayout::Portrait);
    attendre_troisieme_solution(essais_pdf::texte(pdf));
    EXPECT_EQ(essais_pdf::info(pdf, "Pages"), "1");

    // Cancelled: nothing printed, nothing said.
    std::filesystem::remove(pdf);
    // With no answer left, the scripted print dialog counts as cancelled: it is the second
    // recorded call, and no message follows.
    QTest::mouseClick(imprimer, Qt::LeftButton);
    EXPECT_EQ(dialogues.appels.size(), 2);
    // The first printout was removed above, so a file here could only come from the cancelled
    // print.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ImpressionResultats, ImpressionImpossibleAfficheLErreur) {
    // The printer's output cannot be opened: its folder is a regular file.
    const auto fichier = ecrire("pas-un-dossier", "x");
    dialogues.impressions = {QString::fromStdString((fichier / "imprime.pdf").string())};
    fenetre->imprimer();
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    EXPECT_EQ(dialogues.dernier().titre, "Erreur");
    // Only the fixed beginning is compared, as the cause follows it.
    EXPECT_TRUE(
        dialogues.dernier().texte.startsWith(QString::fromUtf8("Erreur lors de l'impression : ")))
        << dialogues.dernier().texte.toStdString();
}

TEST_F(ImpressionResultats, ExporterLaSolutionAfficheeEnPdf) {
    const auto pdf = dossier / "solution.pdf";
    dialogues.fichiers = {QString::fromStdString(pdf.string())};
    fenetre->aller_dernier();
    QPushButton* exporter = bouton(QString::fromUtf8("📑 Exporter PDF"));
    ASSERT_NE(exporter, nullptr);
    QTest::mouseClick(exporter, Qt::LeftButton);

    // The save dialog comes first, the closing message after it.
    const auto& dialogue = dialogues.appels[0];
    EXPECT_EQ(dialogue.genre, "enregistrer");
    EXPECT_EQ(dialogue.titre, "Exporter en PDF");
    EXPECT_EQ(dialogue.extension, ".pdf");
    EXPECT_EQ(dialogue.types[0].libelle, "Fichiers PDF");
    EXPECT_EQ(dialogue.types[0].motif, "*.pdf");
    EXPECT_EQ(dialogue.types[1].motif, "*.*");
    EXPECT_TRUE(dialogue.nom_propose.startsWith("Maths_")) << dialogue.nom_propose.toStdString();
    // The number of the solution shown is in the name.
    EXPECT_TRUE(dialogue.nom_propose.endsWith("_solution 3.pdf"))
        << dialogue.nom_propose.toStdString();
    EXPECT_EQ(dialogues.resume().last(),
              QString::fromUtf8("information: Export terminé | Export terminé : solution.pdf"));
    // The same check as for the printer: both outputs must carry the same page.
    attendre_troisieme_solution(essais_pdf::texte(pdf));
}

// A write that fails says so, and leaves the earlier file whole and no partial file behind.
TEST_F(ImpressionResultats, ExportPdfRateLaisseLAncienFichier) {
    const auto fichier = ecrire("pas-un-dossier", "x");
    const auto ancien = ecrire("ancien.pdf", "ancien");
    // Answers for two exports in turn: the first path lies under a regular file and must fail, the
    // second names an existing file.
    dialogues.fichiers = {QString::fromStdString((fichier / "solution.pdf").string()),
                          QString::fromStdString(ancien.string())};
    // A window never shown is not visible, so the check after the failure would mean nothing
    // without this.
    fenetre->show();
    fenetre->exporter_pdf();
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    EXPECT_TRUE(
        dialogues.dernier().texte.startsWith(QString::fromUtf8("Erreur lors de l'export : ")));
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(support::lire_fichier(fichier), "x");

    // The same path again, now writable: the earlier file is replaced whole.
    fenetre->exporter_pdf();
    // The old content would give "ancie" here; a PDF begins with this signature.
    EXPECT_EQ(support::lire_fichier(ancien).substr(0, 5), "%PDF-");
    std::vector<std::string> noms;
    for (const auto& entree : std::filesystem::directory_iterator(dossier))
        noms.push_back(entree.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before comparing.
    std::sort(noms.begin(), noms.end());
    // Exactly the two files created above: neither the failed export nor the successful one left a
    // temporary file.
    EXPECT_EQ(noms, (std::vector<std::string>{"ancien.pdf", "pas-un-dossier"}));
}

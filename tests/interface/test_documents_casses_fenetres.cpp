// Every broken or odd document of the fixture folder, opened through the two windows' open
// commands: a refused document shows the loader's message and leaves everything as it was;
// an accepted one loads without a crash, whatever its values.

#include <filesystem>

#include <QTreeWidget>

#include "document/preferences.h"
#include "moteur/departement/chargement.h"
#include "moteur/erreur.h"
#include "outils_contraintes.h"

namespace {

// Runs the documents of the "casses" folder through the open commands of both windows and compares
// each outcome with the one the engine's loader gives for the same file. documents_casses gets
// that outcome first by calling the loader directly, so no expected text is written by hand. The
// tests then go through a window, with the file dialog answered from dialogues.fichiers. Both need
// a known two-teacher document in place before each case, so they reopen it after an accepted one.
struct Cas {
    std::filesystem::path fichier;
    std::string erreur;  // the loader's text, or "" when the document loads
};

std::vector<Cas> documents_casses() {
    std::vector<Cas> cas;
    const auto dossier = std::filesystem::path(std::getenv("HORALIS_DONNEES_TEST")) / "casses";
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        Cas c{entree.path(), ""};
        // The loader writes into the engine's shared state, so a copy is taken and put back after
        // success and failure alike; otherwise the teachers of a probed file would still be there
        // when the windows are tested.
        const auto sauvegarde = moteur::etat();
        try {
            moteur::charger_donnees(document::lire_fichier(c.fichier));
        } catch (const moteur::Erreur& e) {
            c.erreur = e.what();
        }
        moteur::etat() = sauvegarde;
        cas.push_back(std::move(c));
    }
    return cas;
}

class DocumentsCassesFenetres : public TestContraintes {};

}  // namespace

TEST_F(DocumentsCassesFenetres, FenetrePrincipale) {
    auto* contraintes = ouvrir(enseignants_a(2, "18", "0"));
    contraintes->fermer_fenetre();
    const auto cas = documents_casses();
    // An empty folder would let the loop pass without checking a thing; at least 31 files are
    // needed.
    ASSERT_GT(cas.size(), 30u);
    for (const auto& c : cas) {
        const QString nom = QString::fromStdString(c.fichier.filename().string());
        // Read again in each round, since an accepted document goes through the same window and
        // can leave another title behind.
        const QString titre = principale->windowTitle();
        const auto fichier_avant = principale->fichier_preferences;
        const int niveaux_avant = principale->tree_niveaux->topLevelItemCount();
        dialogues.appels.clear();
        dialogues.fichiers = {QString::fromStdString(c.fichier.string())};
        principale->ouvrir_preferences();
        if (c.erreur.empty()) {
            EXPECT_EQ(principale->statusbar->text(), u("✅ Préférences chargées : ") + nom);
            EXPECT_EQ(principale->fichier_preferences, c.fichier);
            // Back to a known document for the next case.
            dialogues.fichiers = {QString::fromStdString(chemin.string())};
            principale->ouvrir_preferences();
            continue;
        }
        const QString message = QString::fromStdString(c.erreur);
        // The error box has to be the last recorded call, so no other box may follow it.
        EXPECT_EQ(dialogues.resume().last(),
                  u("erreur: Erreur | Erreur lors du chargement : ") + message)
            << nom.toStdString();
        EXPECT_EQ(principale->statusbar->text(), u("❌ Erreur : ") + message);
        EXPECT_EQ(principale->windowTitle(), titre);
        EXPECT_EQ(principale->fichier_preferences, fichier_avant);
        EXPECT_EQ(principale->tree_niveaux->topLevelItemCount(), niveaux_avant);
        EXPECT_EQ(moteur::etat().enseignants.size(), 2u);
    }
}

TEST_F(DocumentsCassesFenetres, FenetreDeSaisie) {
    auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
    for (const auto& c : documents_casses()) {
        const QString nom = QString::fromStdString(c.fichier.filename().string());
        dialogues.appels.clear();
        dialogues.fichiers = {QString::fromStdString(c.fichier.string())};
        fenetre->ouvrir_preferences();
        if (c.erreur.empty()) {
            EXPECT_EQ(fenetre->statusbar->text(), u("✅ Préférences chargées : ") + nom);
            EXPECT_EQ(fenetre->fichier_preferences, c.fichier);
            // The grid was built and checked on those values; back to a known document.
            dialogues.fichiers = {QString::fromStdString(chemin.string())};
            fenetre->ouvrir_preferences();
            // Fatal, because the refusals that follow are judged against this document and its row
            // T1.
            ASSERT_NE(fenetre->ligne_de("T1"), nullptr) << nom.toStdString();
            continue;
        }
        EXPECT_EQ(fenetre->statusbar->text(), u("❌ Erreur : ") + QString::fromStdString(c.erreur))
            << nom.toStdString();
        EXPECT_EQ(fenetre->fichier_preferences, chemin);
        EXPECT_NE(fenetre->ligne_de("T1"), nullptr);
        EXPECT_EQ(moteur::etat().enseignants.size(), 2u);
    }
}

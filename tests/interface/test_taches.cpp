// Long engine work in the background: the progress dialog, "Annuler" and Échap, the state put
// back exactly, one job at a time. The jobs are made deliberately slow: each waits for its stop
// before its work (TacheMoteur::ralentir).

#include <chrono>
#include <thread>

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTreeWidget>

#include "interface/fenetre_resultats.h"
#include "interface/tache_moteur.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "outils_contraintes.h"

namespace {

// A job that runs until it is cancelled.
void jusqu_a_l_arret(const std::stop_token& arret) {
    while (!arret.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    throw moteur::Annulation();
}

// Runs the event loop until the job's progress dialog shows.
QProgressDialog* attendre_dialogue(TacheMoteur* tache) {
    QElapsedTimer temps;
    temps.start();
    while (!(tache->dialogue() && tache->dialogue()->isVisible()) && temps.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return tache->dialogue();
}

// Clicks the dialog's "Annuler".
void cliquer_annuler(QProgressDialog* dialogue) {
    for (auto* bouton : dialogue->findChildren<QPushButton*>())
        if (bouton->text() == "Annuler") return QTest::mouseClick(bouton, Qt::LeftButton);
    FAIL() << "pas de bouton Annuler";
}

class Taches : public TestContraintes {
  protected:
    // The texts of the main window's teachers table.
    QStringList table_enseignants() const {
        QStringList lignes;
        for (int i = 0; i < principale->tree_ens->topLevelItemCount(); ++i)
            lignes << principale->tree_ens->topLevelItem(i)->text(0) + " " +
                          principale->tree_ens->topLevelItem(i)->text(1);
        return lignes;
    }
};

}  // namespace

// A search still running after about 300 ms shows the dialog with its stage and "Annuler";
// a second command starts nothing meanwhile; "Annuler" puts everything back: the engine (the
// hours typed had been synchronised and the window's tables adopted), the main window's title,
// tables and results, and the window stays open.
TEST_F(Taches, UneRechercheLenteSAnnule) {
    auto* fenetre = ouvrir_texte(document_livre());
    moteur::Solution precedente;
    precedente["X"]["6e"] = 1;
    principale->set_solutions(moteur::ListeSolutions::depuis({precedente}), {}, {}, {});
    const QString titre = principale->windowTitle();
    const QStringList enseignants = table_enseignants();
    const auto horaire = moteur::etat().data.at("Martin")->horaire;
    taper(ligne(fenetre, "Martin").hp.widget(), "19");
    taper(ligne(fenetre, "Martin").hsa.widget(), "1");
    taper(fenetre->var_matiere.widget(), "Physique");
    fenetre->tache->ralentir = jusqu_a_l_arret;

    cliquer(fenetre->parent, "🔍 Lancer la recherche");
    ASSERT_TRUE(fenetre->tache->en_cours());
    // Meanwhile the engine works on what the window gave it.
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, (std::pair{19.0, 1.0}));
    QProgressDialog* dialogue = attendre_dialogue(fenetre->tache);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->labelText(), u("Recherche des répartitions…"));
    EXPECT_TRUE(dialogue->isModal());
    // A second command is refused: by its button or shortcut (the input goes to the dialog
    // only), and by the command itself.
    cliquer(fenetre->parent, "🔍 Lancer la recherche");
    cliquer(fenetre->parent, "❌ Fermer");
    QTest::keyClick(ligne(fenetre, "Martin").hp.widget(), Qt::Key_S, Qt::ControlModifier);
    cliquer(principale.get(), "📂 Charger des préférences");
    fenetre->lancer_recherche();
    EXPECT_TRUE(fenetre->tache->en_cours());
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.resume().join("\n").toStdString();
    EXPECT_EQ(ligne(fenetre, "Martin").hp.texte(), "19");

    cliquer_annuler(dialogue);
    attendre_taches();
    EXPECT_EQ(fenetre->statusbar->text(), u("Recherche annulée"));
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, horaire);
    EXPECT_EQ(principale->windowTitle(), titre);
    EXPECT_EQ(principale->matiere, "Mathématiques");
    EXPECT_EQ(table_enseignants(), enseignants);
    ASSERT_EQ(principale->solutions.size(), 1u);
    EXPECT_EQ(principale->solutions[0], precedente);
    EXPECT_TRUE(fenetre->parent->isVisible());
    EXPECT_TRUE(fenetre->modifiee());
    EXPECT_EQ(ligne(fenetre, "Martin").hp.texte(), "19");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without the slowness, the same search runs to its end.
    fenetre->tache->ralentir = nullptr;
    dialogues.appels.clear();
    dialogues.reponses_annulables = {Dialogues::Reponse::annuler};
    cliquer(fenetre->parent, "🔍 Lancer la recherche");
    attendre_taches();
    EXPECT_GT(principale->solutions.size(), 1u);
    EXPECT_EQ(dialogues.appels.first().titre, u("Recherche terminée"));
}

// Échap cancels too, before the dialog shows as after.
TEST_F(Taches, EchapAnnule) {
    auto* fenetre = ouvrir_texte(document_livre());
    fenetre->tache->ralentir = jusqu_a_l_arret;
    fenetre->lancer_recherche();
    ASSERT_EQ(fenetre->tache->dialogue(), nullptr);
    QTest::keyClick(ligne(fenetre, "Martin").hp.widget(), Qt::Key_Escape);
    attendre_taches();
    EXPECT_EQ(fenetre->statusbar->text(), u("Recherche annulée"));
    EXPECT_TRUE(dialogues.appels.empty());

    fenetre->lancer_recherche();
    QProgressDialog* dialogue = attendre_dialogue(fenetre->tache);
    ASSERT_NE(dialogue, nullptr);
    QTest::keyClick(dialogue, Qt::Key_Escape);
    attendre_taches();
    EXPECT_EQ(fenetre->statusbar->text(), u("Recherche annulée"));
    EXPECT_TRUE(fenetre->parent->isVisible());
}

// In the results window: a pin, a sort and an export cancelled leave the view, the order and
// the files as they were, and the main window says so; the synthesis cancelled at opening
// closes the window.
TEST_F(Taches, LesTravauxDesResultatsSAnnulent) {
    auto* fenetre = ouvrir_texte(document_livre());
    fenetre->lancer_recherche();
    attendre_taches();
    ASSERT_FALSE(principale->solutions.empty());
    principale->ouvrir_resultats();
    auto* resultats = principale->findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    attendre_taches();
    const QString titre = resultats->label_titre->text();
    const QString synthese = resultats->table_synthese->item(0, 0)->text();
    resultats->afficher_solution(2);
    resultats->tache->ralentir = jusqu_a_l_arret;

    const auto annuler = [&] {
        QProgressDialog* dialogue = attendre_dialogue(resultats->tache);
        ASSERT_NE(dialogue, nullptr);
        cliquer_annuler(dialogue);
        attendre_taches();
    };
    resultats->fixer({"Martin", "6e", 1});
    EXPECT_EQ(resultats->tache->dialogue(), nullptr);
    annuler();
    EXPECT_TRUE(resultats->vue.fixations().empty());
    EXPECT_EQ(resultats->label_titre->text(), titre);
    EXPECT_EQ(resultats->liste_fixations->count(), 0);
    EXPECT_EQ(resultats->entry_index->text(), "3");
    EXPECT_EQ(principale->statusbar->text(), u("Recherche annulée"));

    resultats->combo_tri->setCurrentIndex(2);
    emit resultats->combo_tri->activated(2);
    annuler();
    EXPECT_EQ(resultats->vue.tri(), moteur::Tri::canonique);
    EXPECT_EQ(resultats->combo_tri->currentIndex(), 0);
    EXPECT_EQ(resultats->table_synthese->item(0, 0)->text(), synthese);

    const auto chemin = dossier / "annule.txt";
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    resultats->exporter_txt();
    annuler();
    EXPECT_FALSE(std::filesystem::exists(chemin));
    EXPECT_FALSE(dialogues.resume().join("\n").contains(u("Export terminé")));

    // Not slowed down, the same pin goes through.
    resultats->tache->ralentir = nullptr;
    resultats->fixer({"Martin", "6e", 1});
    attendre_taches();
    EXPECT_EQ(resultats->vue.fixations().size(), 1u);
    resultats->close();
    supprimer_fenetres_fermees();

    // At opening, the synthesis: cancelled, the window closes.
    QPointer<FenetreResultats> lente(new FenetreResultats(
        principale.get(), dialogues, principale->solutions, principale->contraintes_utilisateur,
        principale->niveaux_souhaites, principale->nb_niveaux_max_utilisateur));
    lente->setAttribute(Qt::WA_DeleteOnClose);
    lente->show();
    // The synthesis started with the window.
    ASSERT_TRUE(lente->tache->en_cours());
    lente->tache->annuler();
    attendre_taches();
    supprimer_fenetres_fermees();
    EXPECT_TRUE(lente.isNull());
}

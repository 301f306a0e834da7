// Desktop habits: shortcuts, menus with mnemonics, Enter in the level dialogs, file dialogs in
// the current document's folder.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "interface/dialogue_niveau.h"
#include "interface/fenetre_resultats.h"
#include "outils_contraintes.h"

namespace {

class Habitudes : public TestContraintes {
  protected:
    // Seven teachers at 18 h + 1 h on the built-in levels: the totals allow saving.
    FenetreContraintes* ouvrir_departement() { return ouvrir(enseignants_a(7, "18", "1")); }

    // Makes `fenetre` the active window, so that its shortcuts apply.
    static void activer(QWidget* fenetre) {
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == fenetre; }));
    }

    // The results window of a search that found one solution, its jobs done.
    FenetreResultats* ouvrir_resultats_d_une_solution() {
        moteur::Solution solution;
        solution["T1"]["6e"] = 1;
        principale->set_solutions(moteur::ListeSolutions::depuis({solution}), {}, {}, {});
        principale->ouvrir_resultats();
        attendre_taches();
        return principale->findChild<FenetreResultats*>();
    }

    QStringList genres() const {
        QStringList liste;
        for (const auto& appel : dialogues.appels) liste << appel.genre + ": " + appel.titre;
        return liste;
    }
};

}  // namespace

// Each shortcut runs its command: Ctrl+S saves, Ctrl+Shift+S saves under another name, Ctrl+O
// loads (both windows), Ctrl+Q quits (asking about unsaved changes first), Ctrl+P prints the
// solution shown.
TEST_F(Habitudes, LesRaccourcisLancentLeursCommandes) {
    auto* fenetre = ouvrir_departement();
    activer(fenetre->parent);
    QWidget* champ = ligne(fenetre, "T1").hp.widget();
    champ->setFocus();
    const struct {
        QKeyCombination touches;
        const char* appel;
    } cas[] = {
        {Qt::CTRL | Qt::Key_S, "information: Sauvegarde"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "enregistrer: Enregistrer les préférences sous..."},
        {Qt::CTRL | Qt::Key_O, "ouvrir: Ouvrir un fichier de préférences"},
    };
    for (const auto& c : cas) {
        dialogues.appels.clear();
        QTest::keyClick(champ, c.touches.key(), c.touches.keyboardModifiers());
        EXPECT_EQ(genres(), QStringList{u(c.appel)}) << c.appel;
    }

    activer(principale.get());
    dialogues.appels.clear();
    QTest::keyClick(principale.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(genres(), QStringList{u("ouvrir: Charger un fichier de préférences")});

    // Ctrl+Q from either window: the modified constraints window asks first; kept open.
    taper(ligne(fenetre, "T1").hp.widget(), "17");
    dialogues.appels.clear();
    dialogues.reponses_annulables = {Dialogues::Reponse::annuler, Dialogues::Reponse::annuler};
    QTest::keyClick(principale.get(), Qt::Key_Q, Qt::ControlModifier);
    activer(fenetre->parent);
    QTest::keyClick(champ, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(genres(), (QStringList{"question annulable: Confirmation",
                                     "question annulable: Confirmation"}));
    EXPECT_TRUE(fenetre->parent->isVisible());

    // Ctrl+P in the results window.
    auto* resultats = ouvrir_resultats_d_une_solution();
    ASSERT_NE(resultats, nullptr);
    activer(resultats);
    dialogues.appels.clear();
    QTest::keyClick(resultats, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.appels[0].genre, "imprimer");
    resultats->close();
}

// The menus open with Alt and their letter, which never reaches the field being typed in.
TEST_F(Habitudes, LesMenusSOuvrentAuClavier) {
    auto* fenetre = ouvrir_departement();
    activer(fenetre->parent);
    auto* champ = ligne(fenetre, "T1").hp.widget();
    champ->setFocus();
    const auto menus = fenetre->parent->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Fichier");
    EXPECT_EQ(menus[1]->text(), "&Aide");
    EXPECT_EQ(principale->menuBar()->actions()[0]->text(), "&Fichier");
    EXPECT_EQ(principale->menuBar()->actions()[1]->text(), "&Aide");

    QTest::keyClick(champ, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(champ->text(), "18.0");
    EXPECT_TRUE(menus[0]->menu()->isVisible());
    menus[0]->menu()->close();
}

// Enter validates the level dialogs, with their checks, as their first button does.
TEST_F(Habitudes, EntreeValideLesDialoguesDeNiveau) {
    auto* fenetre = ouvrir_departement();
    fenetre->ajouter_niveau();
    QPointer<DialogueAjoutNiveau> ajout =
        qobject_cast<DialogueAjoutNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(ajout, nullptr);
    // Nothing typed: refused, the dialog stays.
    QTest::keyClick(ajout->champ_nom, Qt::Key_Return);
    EXPECT_EQ(dialogues.resume(), QStringList{"erreur: Erreur | Veuillez entrer un nom"});
    ASSERT_TRUE(ajout->isVisible());
    taper(ajout->champ_nom, "2nde");
    QTest::keyClick(ajout->champ_groupes, Qt::Key_Enter);
    supprimer_fenetres_fermees();
    EXPECT_TRUE(ajout.isNull());
    EXPECT_EQ(fenetre->niveaux_liste.back(), "2nde");

    fenetre->modifier_niveau();
    QPointer<DialogueModificationNiveau> modification =
        qobject_cast<DialogueModificationNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(modification, nullptr);
    taper(modification->champ_nom, u("Sixième"));
    QTest::keyClick(modification->champ_nom, Qt::Key_Return);
    supprimer_fenetres_fermees();
    EXPECT_TRUE(modification.isNull());
    EXPECT_EQ(fenetre->niveaux_liste.front(), "Sixième");
}

// The file dialogs open in the current document's folder; saving under another name proposes
// the document's own name, an export its default name.
TEST_F(Habitudes, LesDialoguesDeFichiersOuvrentDansLeDossierDuDocument) {
    auto* fenetre = ouvrir_departement();
    const QString dossier_document = QString::fromStdString(dossier.string());
    fenetre->sauvegarder_sous();
    fenetre->ouvrir_preferences();
    principale->ouvrir_preferences();
    ASSERT_EQ(dialogues.appels.size(), 3);
    for (const auto& appel : dialogues.appels) EXPECT_EQ(appel.dossier, dossier_document);
    EXPECT_EQ(dialogues.appels[0].nom_propose, "preferences.json");

    auto* resultats = ouvrir_resultats_d_une_solution();
    ASSERT_NE(resultats, nullptr);
    dialogues.appels.clear();
    resultats->exporter_csv();
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.appels[0].dossier, dossier_document);
    EXPECT_TRUE(dialogues.appels[0].nom_propose.endsWith(".csv"));
    resultats->close();

    // Without a document: the usual folder, no name.
    moteur::reinitialiser_etat();
    FenetrePrincipale sans_document(dialogues, {});
    dialogues.appels.clear();
    sans_document.ouvrir_preferences();
    EXPECT_EQ(dialogues.dernier().dossier, QString());
}

// Launching the search from the constraints window.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "interface/dialogue_niveau.h"
#include "interface/fenetre_resultats.h"
#include "moteur/nombres.h"
#include "outils_contraintes.h"

namespace {

class RechercheContraintes : public TestContraintes {
  protected:
    // Gives the main window one solution, so a later check can tell an untouched result (size
    // still 1) from one replaced by an empty list.
    void resultat_precedent() {
        moteur::Solution solution;
        solution["X"]["6e"] = 1;
        principale->set_solutions(moteur::ListeSolutions::depuis({solution}), {}, {}, {});
    }

    // Lance la recherche par son bouton.
    static void lancer(FenetreContraintes* fenetre) {
        cliquer(fenetre->parent, "🔍 Lancer la recherche");
        // The click only starts the search; its dialogs and solutions come from a task, so checks
        // made without this wait would read the state before the outcome.
        attendre_taches();
    }
};

}  // namespace

// Seven teachers at 18 h with T1 lowered to 17 give 6 × 18 + 17 = 125 h, and no HSA to add,
// against 132 h of levels: the search is refused before it starts.
TEST_F(RechercheContraintes, RefuseeQuandLesTotauxNeConviennentPas) {
    auto* fenetre = ouvrir(enseignants_a(7, "18", "0"));
    taper(ligne(fenetre, "T1").hp.widget(), "17");
    taper(fenetre->var_etablissement.widget(), u("Lycée Nord"));
    taper(fenetre->var_matiere.widget(), "");
    lancer(fenetre);
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Impossible de lancer la recherche : le total des "
                            "heures des niveaux n'est pas compatible avec le total HP+HSA des "
                            "enseignants.\n\nTotal niveaux : 132.0h\nTotal HP : 125.0h\n"
                            "Total HSA : 0.0h\nTotal max : 125.0h")});
    // The header already reached the main window; nothing else happened.
    EXPECT_EQ(principale->etablissement, "Lycée Nord");
    EXPECT_EQ(principale->matiere, "");
    // An empty subject drops out of the title together with its separator.
    EXPECT_EQ(principale->windowTitle(), u("Lycée Nord - v2.1"));
    // The field says 17 but the engine's record still holds 18: the totals are checked before the
    // fields are synchronised into the records.
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire.first, 18.0);
    EXPECT_TRUE(fenetre->parent->isVisible());
}

// The header reaches the main window trimmed, as the save writes it: on a refused search and
// with the solutions.
TEST_F(RechercheContraintes, EnteteTransmisSansEspaces) {
    auto* fenetre = ouvrir_texte(document_livre());
    // Taking away Martin's HP hours unbalances the totals, so this first launch is refused and
    // only the header goes through.
    taper(ligne(fenetre, "Martin").hp.widget(), "0");
    // The trimming has to cover the no-break space (U+00A0) here and the narrow one (U+202F)
    // below, not just the ordinary space.
    taper(fenetre->var_etablissement.widget(), u("  Lycée Nord\u00A0  "));
    taper(fenetre->var_matiere.widget(), u("\u202FMaths "));
    lancer(fenetre);
    EXPECT_EQ(principale->etablissement, "Lycée Nord");
    EXPECT_EQ(principale->matiere, "Maths");
    EXPECT_EQ(principale->windowTitle(), u("Lycée Nord - Maths - v2.1"));

    taper(ligne(fenetre, "Martin").hp.widget(), "18");
    taper(fenetre->var_matiere.widget(), u("Physique   "));
    dialogues.appels.clear();
    lancer(fenetre);
    // The dialogs were cleared before this launch, so the text printed on failure explains this
    // search and not the refused one.
    ASSERT_FALSE(principale->solutions.empty()) << dialogues.resume().join("\n").toStdString();
    EXPECT_EQ(principale->matiere, "Physique");
    EXPECT_EQ(principale->windowTitle(), u("Lycée Nord - Physique - v2.1"));
}

// Unlike the totals check, this refusal comes after the synchronisation, so the records change
// while the solutions and the engine's levels do not.
TEST_F(RechercheContraintes, MaximumIlliblePourUnNiveau) {
    // Only whole numbers are accepted: "2.0" is as invalid as "deux". " -1 " is read despite its
    // spaces and then refused for its sign, hence the other message. The last two rows differ only
    // in Martin's 3e: with "-2" there, he is reported ahead of Dubois's "x"; once it is empty,
    // Dubois is.
    const struct {
        const char* martin_6e;
        const char* dubois_6e;
        const char* martin_3e;
        const char* message;
    } cas[] = {
        {"2.0", "", "", "Pour Martin - 6e : veuillez entrer un nombre valide."},
        {"2,5", "", "", "Pour Martin - 6e : veuillez entrer un nombre valide."},
        {"deux", "", "", "Pour Martin - 6e : veuillez entrer un nombre valide."},
        {" -1 ", "", "", "Pour Martin - 6e : max doit être >= 0"},
        // The first field in teacher order, then level order.
        {"", "x", "-2", "Pour Martin - 3e : max doit être >= 0"},
        {"", "x", "", "Pour Dubois - 6e : veuillez entrer un nombre valide."},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir_texte(document_livre());
        resultat_precedent();
        taper(max_de(fenetre, "Martin", "6e").widget(), c.martin_6e);
        taper(max_de(fenetre, "Dubois", "6e").widget(), c.dubois_6e);
        taper(max_de(fenetre, "Martin", "3e").widget(), c.martin_3e);
        // Hours take a decimal comma, unlike the maxima above; the record must read 15.5
        // afterwards, which shows that the synchronisation ran.
        taper(ligne(fenetre, "Roux").hp.widget(), "15,5");
        dialogues.appels.clear();
        lancer(fenetre);
        EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | ") + u(c.message)});
        EXPECT_TRUE(fenetre->parent->isVisible());
        EXPECT_EQ(principale->solutions.size(), 1u);
        // The synchronisation done before stays; the engine's tables are untouched.
        EXPECT_EQ(moteur::etat().data.at("Roux")->horaire.first, 15.5);
        EXPECT_EQ(moteur::etat().niveaux.size(), 4u);
        // A null override cursor means that no busy cursor outlives the refusal.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(RechercheContraintes, EntreesTransmisesALaFenetrePrincipale) {
    auto* fenetre = ouvrir_texte(document_livre());
    // Of the values typed, only 2 and 3 come through as they are; 0, 1, 4, an empty field and a
    // letter all give 3, without any error.
    const struct {
        const char* enseignant;
        const char* nb_max;
        std::int64_t attendu;
    } cas[] = {
        {"Martin", "2", 2}, {"Dubois", "3", 3}, {"Lefèvre", "1", 3},  {"Moreau", "0", 3},
        {"Girard", "4", 3}, {"Roux", "", 3},    {"Fournier", "a", 3},
    };
    for (const auto& c : cas) taper(ligne(fenetre, c.enseignant).nb_niveaux_max.widget(), c.nb_max);
    taper(max_de(fenetre, "Martin", "6e").widget(), "3");
    QTest::mouseClick(fixe_de(fenetre, "Martin", "6e").widget(), Qt::LeftButton);
    taper(max_de(fenetre, "Dubois", "5e").widget(), "3");
    // "Fixe" is ticked here without typing a count, whereas 3e below gets an explicit 0. The two
    // must stay distinct: the first leaves both members unset, the second gives {0, 0}.
    QTest::mouseClick(fixe_de(fenetre, "Lefèvre", "4e").widget(), Qt::LeftButton);
    taper(max_de(fenetre, "Lefèvre", "3e").widget(), "0");
    QTest::mouseClick(fixe_de(fenetre, "Lefèvre", "3e").widget(), Qt::LeftButton);
    taper(fenetre->var_matiere.widget(), "Physique");
    lancer(fenetre);

    const auto& nb = principale->nb_niveaux_max_utilisateur;
    ASSERT_EQ(nb.size(), 7u);
    for (const auto& c : cas) EXPECT_EQ(*nb.chercher(c.enseignant), c.attendu) << c.enseignant;
    const auto& contraintes = principale->contraintes_utilisateur;
    // The map keeps the teachers in the window's order, so Martin comes first.
    EXPECT_EQ(contraintes.begin()->first, "Martin");
    const auto contrainte = [&](const char* e, const char* n) {
        // chercher returns a pointer, null for an absent key, so both the teacher and the level
        // must be present before this dereference.
        return *contraintes.chercher(e)->chercher(n);
    };
    EXPECT_EQ(contrainte("Martin", "6e"), (moteur::ContrainteNiveau{3, 3}));
    // A maximum without "Fixe" fills only the first member; Martin's ticked 3 fills both.
    EXPECT_EQ(contrainte("Dubois", "5e"), (moteur::ContrainteNiveau{3, std::nullopt}));
    EXPECT_EQ(contrainte("Lefèvre", "4e"), (moteur::ContrainteNiveau{}));
    EXPECT_EQ(contrainte("Lefèvre", "3e"), (moteur::ContrainteNiveau{0, 0}));
    EXPECT_EQ(*principale->niveaux_souhaites.chercher("Fournier"), "6e");
    // A teacher without a wish still has an entry, holding nullopt; leaving the entry out would
    // make this dereference a null pointer.
    EXPECT_EQ(*principale->niveaux_souhaites.chercher("Martin"), std::nullopt);
    EXPECT_EQ(principale->matiere, "Physique");
    EXPECT_EQ(principale->windowTitle(), u("Collège Jean Moulin - Physique - v2.1"));
}

TEST_F(RechercheContraintes, DesSolutionsFermentLaFenetre) {
    auto* fenetre = ouvrir_texte(document_livre());
    // The QPointer becomes null when the window is destroyed, which lets the end of the test tell
    // hidden from deleted.
    QPointer<QMainWindow> cadre = fenetre->parent;
    // While the search runs: its status, the busy cursor; a second command starts nothing.
    fenetre->lancer_recherche();
    EXPECT_TRUE(fenetre->tache->en_cours());
    EXPECT_EQ(fenetre->statusbar->text(), u("⏳ Recherche en cours..."));
    const QCursor* curseur = QApplication::overrideCursor();
    EXPECT_TRUE(curseur && curseur->shape() == Qt::BusyCursor);
    // Ignored because the first task is still running: no dialog appears and no second search is
    // queued.
    fenetre->lancer_recherche();
    EXPECT_TRUE(dialogues.appels.empty());
    attendre_taches();
    const auto nombre = principale->solutions.size();
    ASSERT_GT(nombre, 0u);
    const QString n = QString::fromStdString(nombres::entier(nombre));
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("information: Recherche terminée | ") + n +
                          u(" solution(s) trouvée(s) !\n\nCliquez sur 'Voir les résultats' dans "
                            "la fenêtre principale.")});
    EXPECT_EQ(fenetre->statusbar->text(), u("✅ ") + n + u(" solution(s) trouvée(s)"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(cadre->isVisible());
    // Until this call the window is only hidden, so the checks that go through fenetre have to
    // come before it.
    supprimer_fenetres_fermees();
    EXPECT_TRUE(cadre.isNull());

    EXPECT_TRUE(principale->btn_resultats->isEnabled());
    EXPECT_EQ(principale->statusbar->text(), u("✅ ") + n + u(" solution(s) trouvée(s)"));
    EXPECT_EQ(principale->contraintes_utilisateur.size(), 7u);
    EXPECT_EQ(principale->windowTitle(), u("Collège Jean Moulin - Mathématiques - v2.1"));
    // Every solution covers every level's groups.
    const moteur::Solution premiere = principale->solutions[0];
    std::int64_t groupes_6e = 0;
    // Each teacher's assignment must have a 6e entry, even for zero groups, since the pointer is
    // dereferenced unchecked.
    for (const auto& [enseignant, affectation] : premiere)
        groupes_6e += *affectation.chercher("6e");
    EXPECT_EQ(groupes_6e, 8);
}

// Three teachers fixed at 3 ask for 9 groups where 6e has 8. This is a completed search, so its
// empty result replaces the earlier solution and disables the results button.
TEST_F(RechercheContraintes, AucuneSolutionLaisseLaFenetreOuverte) {
    auto* fenetre = ouvrir_texte(document_livre());
    resultat_precedent();
    // Nine groups of 6e asked for eight.
    for (const char* enseignant : {"Martin", "Dubois", "Lefèvre"}) {
        taper(max_de(fenetre, enseignant, "6e").widget(), "3");
        QTest::mouseClick(fixe_de(fenetre, enseignant, "6e").widget(), Qt::LeftButton);
    }
    dialogues.appels.clear();
    lancer(fenetre);
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("avertissement: Recherche terminée | Aucune solution trouvée.\n"
                            "Vérifiez vos contraintes ou assouplissez-les.")});
    EXPECT_EQ(fenetre->statusbar->text(), u("❌ Aucune solution trouvée"));
    EXPECT_TRUE(fenetre->parent->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(principale->solutions.empty());
    EXPECT_FALSE(principale->btn_resultats->isEnabled());
    EXPECT_EQ(principale->statusbar->text(), u("❌ Aucune solution trouvée"));
}

// The added level has no "groupes" key, and the error dialog quotes that key. A failure is not an
// empty result: the earlier solution and its button stay, and the engine keeps its four levels.
TEST_F(RechercheContraintes, EchecDeLaRecherche) {
    auto* fenetre = ouvrir_texte(document_livre());
    resultat_precedent();
    // A level record that a load would refuse.
    fenetre->niveaux_data_liste.push_back(
        {Valeur{{"nom", "2nde"}, {"heures", 4.0}, {"max_par_enseignant", 3}}});
    dialogues.appels.clear();
    lancer(fenetre);
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Erreur lors de la recherche : 'groupes'")});
    EXPECT_EQ(fenetre->statusbar->text(), u("❌ Erreur"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(fenetre->parent->isVisible());
    EXPECT_EQ(principale->solutions.size(), 1u);
    EXPECT_TRUE(principale->btn_resultats->isEnabled());
    EXPECT_EQ(moteur::etat().niveaux.size(), 4u);
}

// Follows edited tables from the window into the engine, the main window and the solutions, then
// checks that closing without saving undoes them in the engine only.
TEST_F(RechercheContraintes, LeMoteurPrendLesTablesDeLaFenetre) {
    auto* fenetre = ouvrir_texte(document_livre());
    // One more level (one group of 4 h), Roux (15 h + 2 h) replaced by Nouveau (16 h + 4 h).
    fenetre->ajouter_niveau();
    auto* dialogue = qobject_cast<DialogueAjoutNiveau*>(fenetre->dialogue_niveau.data());
    taper(dialogue->champ_nom, "2nde");
    taper(dialogue->champ_groupes, "1");
    QTest::mouseClick(dialogue->bouton_ajouter, Qt::LeftButton);
    fenetre->combo_supprimer_enseignant->setCurrentText("Roux");
    // Answers are queued before the call that asks for them, because the command consumes them
    // while it runs; the same goes for the name typed for the new teacher.
    dialogues.reponses = {true};
    fenetre->supprimer_enseignant();
    dialogues.saisies = {QStringLiteral("Nouveau")};
    fenetre->ajouter_enseignant();
    taper(ligne(fenetre, "Nouveau").hp.widget(), "16");
    taper(ligne(fenetre, "Nouveau").hsa.widget(), "4");
    taper(fenetre->var_nb_max_niveaux.widget(), "4");
    fenetre->appliquer_nb_max_niveaux();
    // The new level asks for 4 h more, while the swap brings only 3 h (17 h out, 20 h in); the
    // totals must still agree or the search would be refused.
    ASSERT_TRUE(fenetre->compatible_globale);
    dialogues.appels.clear();
    // Cancelling the question about unsaved changes keeps the window open, so the engine can be
    // inspected while it still holds the edited tables.
    dialogues.reponses_annulables = {Dialogues::Reponse::annuler};
    lancer(fenetre);
    // The window held unsaved changes: the question follows the outcome; kept open.
    ASSERT_EQ(dialogues.appels.size(), 2);
    ASSERT_EQ(dialogues.appels[0].titre, u("Recherche terminée"));
    EXPECT_EQ(dialogues.appels[1].genre, "question annulable");

    const auto& e = moteur::etat();
    EXPECT_EQ(e.niveaux, (std::vector<std::string>{"6e", "5e", "4e", "3e", "2nde"}));
    EXPECT_EQ(moteur::effectif("2nde"), 1);
    EXPECT_EQ(moteur::nb_niveaux_max_effectif(), 4);
    EXPECT_EQ(e.enseignants, (std::vector<std::string>{"Martin", "Dubois", "Lefèvre", "Moreau",
                                                       "Girard", "Fournier", "Nouveau"}));
    ASSERT_EQ(e.enseignants_data.size(), 7u);
    // The new teacher is appended, so the last record is Nouveau's, with HP first and HSA second.
    EXPECT_EQ(e.enseignants_data.back()->horaire, (std::pair{16.0, 4.0}));
    EXPECT_EQ(e.data.count("Roux"), 0u);
    // The main window shows them, and the solutions hold the new teacher and level.
    EXPECT_EQ(principale->enseignants_liste, e.enseignants);
    EXPECT_EQ(principale->tree_ens->topLevelItem(6)->text(0), "Nouveau");
    EXPECT_EQ(principale->tree_niveaux->topLevelItem(4)->text(0), "2nde");
    ASSERT_GT(principale->solutions.size(), 0u);
    const moteur::Solution premiere = principale->solutions[0];
    ASSERT_NE(premiere.chercher("Nouveau"), nullptr);
    EXPECT_NE(premiere.chercher("Nouveau")->chercher("2nde"), nullptr);
    EXPECT_EQ(premiere.chercher("Roux"), nullptr);

    // Closed without saving: the engine goes back to the document, while the results window
    // still shows the teachers and levels the search saw.
    dialogues.reponses_annulables = {Dialogues::Reponse::non};
    fenetre->fermer_fenetre();
    supprimer_fenetres_fermees();
    EXPECT_EQ(moteur::etat().niveaux.size(), 4u);
    EXPECT_EQ(moteur::etat().data.count("Roux"), 1u);
    // Opened only after the engine has been restored, so the names below can come only from what
    // was kept with the search's result, not from the engine's current lists.
    principale->ouvrir_resultats();
    attendre_taches();
    auto* resultats = principale->findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    EXPECT_EQ(resultats->enseignants.back(), "Nouveau");
    EXPECT_EQ(resultats->niveaux.back(), "2nde");
    EXPECT_EQ(resultats->tree->topLevelItem(6)->text(0), "Nouveau");
    resultats->close();
}

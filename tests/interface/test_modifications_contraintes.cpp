// What the user typed in the constraints window is never lost without a word: it survives a
// rebuild of the grid, and closing the window with unsaved changes asks first.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

#include "interface/dialogue_niveau.h"
#include "outils_contraintes.h"

namespace {

const char* const QUESTION = "question annulable: Confirmation | Enregistrer les modifications ?";

class ModificationsContraintes : public TestContraintes {
  protected:
    using Reponse = Dialogues::Reponse;

    // Seven teachers at 18 h + 1 h on the built-in levels: the totals allow saving.
    FenetreContraintes* ouvrir_departement() { return ouvrir(enseignants_a(7, "18", "1")); }

    // An entry of the window's "Fichier" menu.
    static void menu(FenetreContraintes* fenetre, const char* texte) {
        for (auto* action : fenetre->parent->menuBar()->actions()[0]->menu()->actions())
            if (action->text() == QString::fromUtf8(texte)) return action->trigger();
        throw std::runtime_error(std::string("pas d'entrée ") + texte);
    }

    int questions() const {
        int n = 0;
        for (const auto& appel : dialogues.appels) n += appel.genre == "question annulable";
        return n;
    }

    // Whether the window is gone once the deletions asked for have run.
    static bool fermee(const QPointer<QMainWindow>& cadre) {
        supprimer_fenetres_fermees();
        return cadre.isNull();
    }

    static void cocher(ChampCoche& champ) { QTest::mouseClick(champ.widget(), Qt::LeftButton); }
};

// The texts and ticks of one row, for compact comparisons.
struct Saisies {
    QString hp, hsa, bloc1, bloc2, nb_max, souhait;
    std::vector<std::pair<std::string, std::pair<QString, bool>>> niveaux;
    bool operator==(const Saisies&) const = default;
};

Saisies saisies(LigneSaisie& l) {
    Saisies s{l.hp.texte(),
              l.hsa.texte(),
              l.bloc1.texte(),
              l.bloc2.texte(),
              l.nb_niveaux_max.texte(),
              l.niveau_souhait.texte(),
              {}};
    for (const auto& [niveau, champs] : l.niveaux)
        s.niveaux.push_back(
            {niveau, {champs->max.widget()->text(), champs->fixe.widget()->isChecked()}});
    return s;
}

}  // namespace

TEST_F(ModificationsContraintes, LesSaisiesSurviventALaReconstruction) {
    auto* fenetre = ouvrir(document({
        {"T1", Valeur{{"hp", "18"},
                      {"hsa", "1"},
                      {"nb_niveaux_max", "2"},
                      {"niveaux", {{"6e", {{"max", "1"}}}}}}},
        {"T2", Valeur{{"hp", "18"}, {"hsa", "1"}, {"niveau_souhait", "6e"}}},
    }));
    auto& t1 = ligne(fenetre, "T1");
    taper(t1.hp.widget(), "17,5");
    taper(t1.hsa.widget(), "2");
    taper(t1.bloc1.widget(), "9");
    taper(max_de(fenetre, "T1", "6e").widget(), "3");
    cocher(fixe_de(fenetre, "T1", "6e"));
    taper(t1.nb_niveaux_max.widget(), "4");
    QTest::mouseClick(t1.niveau_souhait.bouton("5e"), Qt::LeftButton);
    taper(max_de(fenetre, "T2", "3e").widget(), "0");
    QTest::mouseClick(ligne(fenetre, "T2").niveau_souhait.bouton("3e"), Qt::LeftButton);
    Saisies t1_tape = saisies(t1);
    Saisies t2_tape = saisies(ligne(fenetre, "T2"));
    EXPECT_EQ(t1_tape.bloc2, "8.5");

    // A teacher added: the typed rows stay, the new one has the usual values.
    dialogues.saisies = {QStringLiteral("T3")};
    fenetre->ajouter_enseignant();
    EXPECT_EQ(saisies(ligne(fenetre, "T1")), t1_tape);
    EXPECT_EQ(saisies(ligne(fenetre, "T2")), t2_tape);
    const Saisies t3 = saisies(ligne(fenetre, "T3"));
    EXPECT_EQ(t3.hp, "18");
    EXPECT_EQ(t3.nb_max, "3");
    EXPECT_EQ(t3.souhait, "");
    EXPECT_EQ(t3.niveaux[0].second, (std::pair{QString(), false}));
    // The checks ran on the kept values: three fixed groups of 6e within 17.5 h + 2 h.
    EXPECT_EQ(fenetre->statusbar->text(), u("T1: ✅ 16.5/19.5h"));

    // A level added: every column that was there keeps its values; the new one is empty.
    cliquer(fenetre->parent, "➕ Ajouter un niveau");
    auto* ajout = qobject_cast<DialogueAjoutNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(ajout, nullptr);
    taper(ajout->champ_nom, "2nde");
    QTest::mouseClick(ajout->bouton_ajouter, Qt::LeftButton);
    ASSERT_EQ(fenetre->niveaux_liste.size(), 5u);
    t1_tape.niveaux.push_back({"2nde", {QString(), false}});
    t2_tape.niveaux.push_back({"2nde", {QString(), false}});
    EXPECT_EQ(saisies(ligne(fenetre, "T1")), t1_tape);
    EXPECT_EQ(saisies(ligne(fenetre, "T2")), t2_tape);

    // A level removed takes its values with it, the wish for it included.
    fenetre->combo_supprimer_niveau->setCurrentText("3e");
    dialogues.reponses = {true};
    fenetre->supprimer_niveau();
    ASSERT_EQ(fenetre->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e", "2nde"}));
    std::erase_if(t1_tape.niveaux, [](const auto& n) { return n.first == "3e"; });
    std::erase_if(t2_tape.niveaux, [](const auto& n) { return n.first == "3e"; });
    t2_tape.souhait = "";
    EXPECT_EQ(saisies(ligne(fenetre, "T1")), t1_tape);
    EXPECT_EQ(saisies(ligne(fenetre, "T2")), t2_tape);
    EXPECT_TRUE(ligne(fenetre, "T2").niveau_souhait.bouton("")->isChecked());

    // What "✅ Appliquer" wrote into every row stays through the next rebuild.
    fenetre->var_nb_max_niveaux.set("5");
    fenetre->appliquer_nb_max_niveaux();
    fenetre->combo_supprimer_enseignant->setCurrentText("T3");
    dialogues.reponses = {true};
    fenetre->supprimer_enseignant();
    EXPECT_EQ(ligne(fenetre, "T1").nb_niveaux_max.texte(), "5");
    EXPECT_EQ(ligne(fenetre, "T2").nb_niveaux_max.texte(), "5");
    EXPECT_EQ(fenetre->ligne_de("T3"), nullptr);

    // A teacher removed takes its values along: added again, it has the saved ones.
    fenetre->combo_supprimer_enseignant->setCurrentText("T2");
    dialogues.reponses = {true};
    fenetre->supprimer_enseignant();
    dialogues.saisies = {QStringLiteral("T2")};
    fenetre->ajouter_enseignant();
    const Saisies t2 = saisies(ligne(fenetre, "T2"));
    EXPECT_EQ(t2.hp, "18.0");
    EXPECT_EQ(t2.souhait, "6e");
    EXPECT_EQ(t2.nb_max, "5");
    for (const auto& [niveau, valeurs] : t2.niveaux)
        EXPECT_EQ(valeurs, (std::pair{QString(), false})) << niveau;
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "17,5");

    // Opening a document shows that document, not what was typed.
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    fenetre->ouvrir_preferences();
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "18.0");
    EXPECT_EQ(max_de(fenetre, "T1", "6e").texte(), "1");
}

TEST_F(ModificationsContraintes, LEtatModifie) {
    auto* fenetre = ouvrir_departement();
    QMainWindow* cadre = fenetre->parent;
    EXPECT_EQ(cadre->windowTitle(), "Saisie des contraintes[*]");
    EXPECT_FALSE(cadre->isWindowModified());

    // Typing the global maximum marks the window, as every field the save writes does.
    taper(fenetre->var_nb_max_niveaux.widget(), "2");
    EXPECT_TRUE(fenetre->modifiee());

    const std::vector<std::pair<const char*, std::function<void()>>> changements = {
        {"HP", [&] { taper(ligne(fenetre, "T1").hp.widget(), "18,5"); }},
        {"bloc", [&] { taper(ligne(fenetre, "T2").bloc1.widget(), "9"); }},
        {"max", [&] { taper(max_de(fenetre, "T1", "4e").widget(), "2"); }},
        {"Fixe", [&] { cocher(fixe_de(fenetre, "T1", "4e")); }},
        {"Nb niveaux max", [&] { taper(ligne(fenetre, "T3").nb_niveaux_max.widget(), "2"); }},
        {"souhait",
         [&] {
             QTest::mouseClick(ligne(fenetre, "T1").niveau_souhait.bouton("3e"), Qt::LeftButton);
         }},
        {"établissement", [&] { taper(fenetre->var_etablissement.widget(), "Collège"); }},
        {"matière", [&] { taper(fenetre->var_matiere.widget(), "Maths"); }},
        {"Appliquer", [&] { fenetre->appliquer_nb_max_niveaux(); }},
        {"Réinitialiser",
         [&] {
             dialogues.reponses = {true};
             fenetre->reinitialiser();
         }},
        {"enseignant",
         [&] {
             dialogues.saisies = {QStringLiteral("T8")};
             fenetre->ajouter_enseignant();
         }},
    };
    for (const auto& [nom, changer] : changements) {
        // Loading the document clears the mark.
        dialogues.fichiers = {QString::fromStdString(chemin.string())};
        fenetre->ouvrir_preferences();
        QApplication::processEvents();  // the new grid laid out, for the clicks
        EXPECT_FALSE(fenetre->modifiee()) << nom;
        changer();
        EXPECT_TRUE(cadre->isWindowModified()) << nom;
    }

    // A save clears it.
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    fenetre->ouvrir_preferences();
    taper(max_de(fenetre, "T1", "6e").widget(), "1");
    ASSERT_TRUE(fenetre->modifiee());
    dialogues.appels.clear();
    fenetre->sauvegarder_preferences();
    EXPECT_EQ(dialogues.dernier().titre, "Sauvegarde");
    EXPECT_FALSE(fenetre->modifiee());

    // A document that fails to load leaves the mark; one that loads clears it.
    taper(ligne(fenetre, "T1").hsa.widget(), "2");
    const auto autre = ecrire("autre.json", document::texte_document(enseignants_a(2, "18", "0")));
    dialogues.fichiers = {QString::fromStdString((dossier / "absent.json").string())};
    fenetre->ouvrir_preferences();
    EXPECT_TRUE(fenetre->modifiee());
    dialogues.fichiers = {QString::fromStdString(autre.string())};
    fenetre->ouvrir_preferences();
    EXPECT_FALSE(fenetre->modifiee());
    EXPECT_EQ(fenetre->enseignants_liste.size(), 2u);
}

TEST_F(ModificationsContraintes, FermerDemandeSeulementApresUnChangement) {
    const std::vector<std::pair<const char*, std::function<void(FenetreContraintes*)>>> facons = {
        {"bouton", [](FenetreContraintes* f) { cliquer(f->parent, "❌ Fermer"); }},
        {"menu", [](FenetreContraintes* f) { menu(f, "❌ Fermer"); }},
        {"case de fermeture", [](FenetreContraintes* f) { f->parent->close(); }},
        {"Quitter", [this](FenetreContraintes*) { principale->quitter(); }},
        {"fenêtre principale", [this](FenetreContraintes*) { principale->close(); }},
    };
    for (const auto& [nom, fermer] : facons) {
        auto* fenetre = ouvrir_departement();
        const std::string avant = lire(chemin);
        QPointer<QMainWindow> cadre = fenetre->parent;

        // Annuler keeps the window open, with its changes.
        taper(max_de(fenetre, "T1", "6e").widget(), "2");
        dialogues.appels.clear();
        dialogues.reponses_annulables = {Reponse::annuler};
        fermer(fenetre);
        EXPECT_EQ(dialogues.resume(), QStringList{u(QUESTION)}) << nom;
        ASSERT_FALSE(fermee(cadre)) << nom;
        EXPECT_TRUE(cadre->isVisible()) << nom;
        EXPECT_EQ(max_de(fenetre, "T1", "6e").texte(), "2") << nom;

        // Non closes it without saving.
        dialogues.appels.clear();
        dialogues.reponses_annulables = {Reponse::non};
        fermer(fenetre);
        EXPECT_EQ(dialogues.resume(), QStringList{u(QUESTION)}) << nom;
        EXPECT_TRUE(fermee(cadre)) << nom;
        EXPECT_EQ(lire(chemin), avant) << nom;

        // Without a change: no question, the window closes as it always did.
        fenetre = ouvrir_encore();
        cadre = fenetre->parent;
        dialogues.appels.clear();
        principale->show();
        fermer(fenetre);
        EXPECT_TRUE(dialogues.appels.isEmpty()) << nom;
        EXPECT_TRUE(fermee(cadre)) << nom;
    }
}

TEST_F(ModificationsContraintes, OuiSauvegardeAvantDeFermer) {
    auto* fenetre = ouvrir_departement();
    QPointer<QMainWindow> cadre = fenetre->parent;
    taper(max_de(fenetre, "T1", "6e").widget(), "2");
    dialogues.reponses_annulables = {Reponse::oui};
    cliquer(cadre, "❌ Fermer");
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.resume()[0], u(QUESTION));
    EXPECT_EQ(dialogues.appels[1].titre, "Sauvegarde");
    EXPECT_TRUE(fermee(cadre));
    EXPECT_EQ(document::lire_fichier(chemin)["enseignants"]["T1"]["niveaux"]["6e"]["max"], "2");

    // A save that does not happen keeps the window open: totals that do not allow it, a
    // save-as dialog cancelled, a file that cannot be written.
    const std::vector<std::pair<const char*, std::function<void(FenetreContraintes*)>>> cas = {
        {"totaux", [](FenetreContraintes* f) { taper(ligne(f, "T1").hp.widget(), "1"); }},
        {"sans fichier",
         [](FenetreContraintes* f) {
             f->fichier_preferences.reset();
             taper(ligne(f, "T1").hp.widget(), "17");
         }},
        {"écriture",
         [this](FenetreContraintes* f) {
             f->fichier_preferences = ecrire("bloquant", "x") / "prefs.json";
             taper(ligne(f, "T1").hp.widget(), "17");
         }},
    };
    for (const auto& [nom, preparer] : cas) {
        fenetre = ouvrir_departement();
        cadre = fenetre->parent;
        preparer(fenetre);
        const std::string avant = lire(chemin);
        dialogues.appels.clear();
        dialogues.reponses_annulables = {Reponse::oui};
        fenetre->parent->close();
        ASSERT_GE(dialogues.appels.size(), 2) << nom;
        EXPECT_EQ(dialogues.resume()[0], u(QUESTION)) << nom;
        EXPECT_NE(dialogues.dernier().genre, "information") << nom;
        EXPECT_FALSE(fermee(cadre)) << nom;
        EXPECT_TRUE(fenetre->modifiee()) << nom;
        EXPECT_EQ(lire(chemin), avant) << nom;
    }
}

TEST_F(ModificationsContraintes, QuitterDemandePourChaqueFenetreModifiee) {
    auto* premiere = ouvrir_departement();
    auto* deuxieme = ouvrir_encore();
    auto* troisieme = ouvrir_encore();
    QPointer<QMainWindow> cadres[] = {premiere->parent, deuxieme->parent, troisieme->parent};
    taper(max_de(premiere, "T1", "6e").widget(), "1");
    taper(max_de(troisieme, "T1", "6e").widget(), "3");
    principale->show();

    // The first is not saved, the third kept open: the program goes on.
    dialogues.reponses_annulables = {Reponse::non, Reponse::annuler};
    principale->quitter();
    EXPECT_EQ(dialogues.resume(), (QStringList{u(QUESTION), u(QUESTION)}));
    EXPECT_TRUE(fermee(cadres[0]));
    EXPECT_TRUE(fermee(cadres[1]));
    EXPECT_FALSE(fermee(cadres[2]));
    EXPECT_TRUE(principale->isVisible());

    // Closing the main window asks again; Oui saves the third window's values.
    dialogues.appels.clear();
    dialogues.reponses_annulables = {Reponse::oui};
    principale->close();
    EXPECT_EQ(dialogues.resume()[0], u(QUESTION));
    EXPECT_TRUE(fermee(cadres[2]));
    EXPECT_FALSE(principale->isVisible());
    EXPECT_EQ(document::lire_fichier(chemin)["enseignants"]["T1"]["niveaux"]["6e"]["max"], "3");
}

TEST_F(ModificationsContraintes, UneRechercheReussieDemandeAvantDeFermer) {
    auto* fenetre = ouvrir_texte(document_livre());
    QPointer<QMainWindow> cadre = fenetre->parent;
    taper(fenetre->var_matiere.widget(), "Physique");
    dialogues.reponses_annulables = {Reponse::annuler};
    cliquer(cadre, "🔍 Lancer la recherche");
    attendre_taches();
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.appels[0].titre, u("Recherche terminée"));
    EXPECT_EQ(dialogues.resume()[1], u(QUESTION));
    // Kept open; the solutions reached the main window all the same.
    EXPECT_FALSE(fermee(cadre));
    EXPECT_GT(principale->solutions.size(), 0u);

    dialogues.appels.clear();
    dialogues.reponses_annulables = {Reponse::oui};
    cliquer(cadre, "🔍 Lancer la recherche");
    attendre_taches();
    EXPECT_EQ(dialogues.resume()[1], u(QUESTION));
    EXPECT_EQ(dialogues.appels[2].titre, "Sauvegarde");
    EXPECT_TRUE(fermee(cadre));
    EXPECT_EQ(document::lire_fichier(chemin)["matiere"], "Physique");
}

TEST_F(ModificationsContraintes, UnEnregistrerSousRateGardeLeFichierCourant) {
    // One level of 3 groups of 6 h, one teacher at 18 h: the totals allow saving.
    Valeur niveaux = Valeur::array();
    niveaux.push_back(
        Valeur{{"nom", "6e"}, {"heures", 6.0}, {"groupes", 3}, {"max_par_enseignant", 3}});
    auto* fenetre = ouvrir(document(
        {{"T1", Valeur{{"hp", "18"}, {"hsa", "0"}, {"niveaux", {{"6e", {{"max", "2"}}}}}}}},
        niveaux));
    const auto bloquant = ecrire("bloquant", "x");
    const struct {
        const char* nom;
        const char* hp;
        std::filesystem::path choisi;
        const char* message;
    } cas[] = {
        {"refusé", "1", dossier / "nouveau.json", "Impossible de sauvegarder"},
        {"échoué", "18", bloquant / "prefs.json", "Erreur lors de la sauvegarde : "},
    };
    for (const auto& c : cas) {
        taper(ligne(fenetre, "T1").hp.widget(), c.hp);
        dialogues.appels.clear();
        dialogues.fichiers = {QString::fromStdString(c.choisi.string())};
        menu(fenetre, "💾 Enregistrer sous...");
        ASSERT_EQ(dialogues.appels.size(), 2) << c.nom;
        EXPECT_TRUE(dialogues.dernier().texte.startsWith(u(c.message))) << c.nom;
        EXPECT_EQ(fenetre->fichier_preferences, chemin) << c.nom;
        EXPECT_EQ(principale->fichier_preferences, chemin) << c.nom;
        EXPECT_EQ(fenetre->label_fichier->text(), u("📁 preferences.json")) << c.nom;
        EXPECT_FALSE(std::filesystem::exists(dossier / "nouveau.json")) << c.nom;
        EXPECT_TRUE(fenetre->modifiee()) << c.nom;
    }
    // The rebuilds still read the current file: T1 removed and added again has its saved values.
    dialogues.saisies = {QStringLiteral("T2"), QStringLiteral("T1")};
    dialogues.reponses = {true};
    fenetre->ajouter_enseignant();
    fenetre->combo_supprimer_enseignant->setCurrentText("T1");
    fenetre->supprimer_enseignant();
    fenetre->ajouter_enseignant();
    EXPECT_EQ(fenetre->enseignants_liste, (std::vector<std::string>{"T2", "T1"}));
    EXPECT_EQ(max_de(fenetre, "T1", "6e").texte(), "2");
}

// A level renamed with "✏️ Modifier" takes its column's values along, saved and typed alike:
// max, "Fixe", the wished level; the next save writes them under the new name.
TEST_F(ModificationsContraintes, UnNiveauRenommeGardeSesValeurs) {
    Valeur doc = enseignants_a(7, "18", "1");
    doc["enseignants"]["T1"]["niveaux"] = {{"6e", {{"max", "2"}, {"fixe", true}}}};
    doc["enseignants"]["T1"]["niveau_souhait"] = "6e";
    auto* fenetre = ouvrir(doc);
    taper(max_de(fenetre, "T2", "6e").widget(), "1");  // typed, not saved
    cocher(fixe_de(fenetre, "T3", "5e"));

    fenetre->modifier_niveau();
    auto* dialogue = qobject_cast<DialogueModificationNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(dialogue, nullptr);
    ASSERT_EQ(dialogue->combo_niveau->currentText(), "6e");
    taper(dialogue->champ_nom, u("Sixième"));
    QTest::mouseClick(dialogue->bouton_enregistrer, Qt::LeftButton);
    supprimer_fenetres_fermees();

    ASSERT_EQ(fenetre->niveaux_liste[0], "Sixième");
    EXPECT_EQ(max_de(fenetre, "T1", "Sixième").texte(), "2");
    EXPECT_TRUE(fixe_de(fenetre, "T1", "Sixième").coche());
    EXPECT_EQ(ligne(fenetre, "T1").niveau_souhait.texte(), u("Sixième"));
    EXPECT_TRUE(ligne(fenetre, "T1").niveau_souhait.bouton(u("Sixième"))->isChecked());
    EXPECT_EQ(max_de(fenetre, "T2", "Sixième").texte(), "1");
    EXPECT_TRUE(fixe_de(fenetre, "T3", "5e").coche());
    EXPECT_TRUE(fenetre->modifiee());

    fenetre->sauvegarder_preferences();
    const Valeur ecrit = document::lire_fichier(chemin);
    EXPECT_EQ(ecrit["enseignants"]["T1"]["niveaux"]["Sixième"]["max"], "2");
    EXPECT_EQ(ecrit["enseignants"]["T1"]["niveaux"]["Sixième"]["fixe"], true);
    EXPECT_EQ(ecrit["enseignants"]["T1"]["niveau_souhait"], "Sixième");
    EXPECT_EQ(ecrit["enseignants"]["T2"]["niveaux"]["Sixième"]["max"], "1");
    EXPECT_FALSE(ecrit["enseignants"]["T1"]["niveaux"].contains("6e"));
}

// "Non" to "Enregistrer les modifications ?" drops what was typed: the engine holds what the
// last load or save gave it, the main window shows it, a window opened again too, unmodified.
TEST_F(ModificationsContraintes, NonRejetteLesSaisies) {
    Valeur doc = enseignants_a(7, "18", "1");
    doc["enseignants"]["T2"]["contrainte_repartition"] = {9, 9};
    auto* fenetre = ouvrir(doc);
    const auto horaires = [&] {
        QStringList lignes;
        for (int i = 0; i < principale->tree_ens->topLevelItemCount(); ++i)
            lignes << principale->tree_ens->topLevelItem(i)->text(1) + " " +
                          principale->tree_ens->topLevelItem(i)->text(2);
        return lignes;
    };
    const QStringList enregistres = horaires();
    ASSERT_EQ(enregistres[1], "18.0h + 1.0h 9+9h");

    // Reset, then close without saving.
    dialogues.reponses = {true};
    cliquer(fenetre->parent, "🔄 Réinitialiser");
    ASSERT_EQ(ligne(fenetre, "T2").hsa.texte(), "0");
    dialogues.reponses_annulables = {Reponse::non};
    cliquer(fenetre->parent, "❌ Fermer");
    EXPECT_EQ(questions(), 1);
    supprimer_fenetres_fermees();
    EXPECT_EQ(moteur::etat().data.at("T2")->horaire, (std::pair{18.0, 1.0}));
    EXPECT_EQ(horaires(), enregistres);

    auto* encore = ouvrir_encore();
    EXPECT_EQ(ligne(encore, "T2").hsa.texte(), "1.0");
    EXPECT_EQ(ligne(encore, "T2").bloc1.texte(), "9");
    EXPECT_FALSE(encore->modifiee());

    // The same after a search that found nothing: what the search took from the window goes.
    taper(ligne(encore, "T1").hsa.widget(), "3");
    for (const char* enseignant : {"T1", "T2", "T3", "T4", "T5", "T6", "T7"})
        taper(max_de(encore, enseignant, "6e").widget(), "0");
    dialogues.appels.clear();
    cliquer(encore->parent, "🔍 Lancer la recherche");
    attendre_taches();
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{18.0, 3.0}));
    dialogues.reponses_annulables = {Reponse::non};
    encore->fermer_fenetre();
    supprimer_fenetres_fermees();
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{18.0, 1.0}));
    EXPECT_EQ(horaires(), enregistres);
}

// Loading over unsaved changes asks first, from the window and from the main window; after a
// load from the main window, the open window shows the loaded department.
TEST_F(ModificationsContraintes, ChargerDemandeDAbord) {
    auto* fenetre = ouvrir_departement();
    const auto autre =
        ecrire("autre.json", document::texte_document(enseignants_a(7, "18.5", "1")));
    taper(ligne(fenetre, "T1").hp.widget(), "17");

    // Annuler: no file asked for, nothing changed.
    dialogues.reponses_annulables = {Reponse::annuler, Reponse::annuler};
    cliquer(fenetre->parent, "📂 Charger");
    EXPECT_EQ(dialogues.resume(), QStringList{u(QUESTION)});
    principale->ouvrir_preferences();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "17");

    // Non from the main window: the other document loads, and the window shows it.
    dialogues.appels.clear();
    dialogues.reponses_annulables = {Reponse::non};
    dialogues.fichiers = {QString::fromStdString(autre.string())};
    principale->ouvrir_preferences();
    ASSERT_EQ(dialogues.resume().size(), 2);
    EXPECT_EQ(dialogues.resume()[0], u(QUESTION));
    EXPECT_EQ(dialogues.appels[1].genre, "ouvrir");
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "18.5");
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 autre.json"));
    EXPECT_EQ(fenetre->fichier_preferences, autre);
    EXPECT_FALSE(fenetre->modifiee());
    // Closing it asks nothing and leaves the loaded hours.
    dialogues.appels.clear();
    fenetre->fermer_fenetre();
    EXPECT_TRUE(dialogues.appels.empty());
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{18.5, 1.0}));

    // Oui from the window: saved first, then loaded.
    auto* seconde = ouvrir_encore();
    taper(ligne(seconde, "T2").hsa.widget(), "2");
    dialogues.appels.clear();
    dialogues.reponses_annulables = {Reponse::oui};
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    menu(seconde, "📂 Ouvrir les préférences...");
    EXPECT_EQ(document::lire_fichier(autre)["enseignants"]["T2"]["hsa"], "2");
    EXPECT_EQ(seconde->fichier_preferences, chemin);
    EXPECT_EQ(ligne(seconde, "T2").hp.texte(), "18.0");
}

// The global maximum of levels: typing in it marks the window; the save writes what it shows,
// applied or not, and refuses what is not a number of at least 1.
TEST_F(ModificationsContraintes, LeMaximumGlobalSaisi) {
    auto* fenetre = ouvrir_departement();
    taper(fenetre->var_nb_max_niveaux.widget(), "4");
    EXPECT_TRUE(fenetre->modifiee());
    fenetre->sauvegarder_preferences();
    EXPECT_EQ(document::lire_fichier(chemin)["nb_niveaux_max_global"], 4);
    EXPECT_FALSE(fenetre->modifiee());

    const std::string avant = lire(chemin);
    for (const auto& [texte, message] :
         {std::pair{"deux", "Veuillez entrer un nombre valide"},
          std::pair{"0", "Le nombre max de niveaux doit être >= 1"}}) {
        taper(fenetre->var_nb_max_niveaux.widget(), texte);
        dialogues.appels.clear();
        fenetre->sauvegarder_preferences();
        EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | ") + u(message)}) << texte;
        EXPECT_EQ(lire(chemin), avant) << texte;
        EXPECT_TRUE(fenetre->modifiee()) << texte;
    }

    // Rows built after the save take the saved maximum, as after loading the saved document.
    dialogues.saisies = {QStringLiteral("T8")};
    fenetre->ajouter_enseignant();
    EXPECT_EQ(ligne(fenetre, "T8").nb_niveaux_max.texte(), "4");
}

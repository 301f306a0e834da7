// Editing levels and teachers in the constraints window, the global maximum and the reset.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>

#include "interface/dialogue_niveau.h"
#include "outils_contraintes.h"

namespace {

// Exercises the editing commands of the constraints window: adding, changing and removing levels,
// adding and removing teachers, applying the global maximum and resetting the rows. An accepted
// edit changes the lists of the window and rebuilds the grid, where values typed before must
// survive; the tables of the engine stay as loaded, which several tests check. Questions and name
// prompts are answered from queues in dialogues, but the level dialogs are real widgets reached
// through fenetre->dialogue_niveau, filled in and clicked by the test. A closed dialog is gone
// once supprimer_fenetres_fermees has run.
class EditionContraintes : public TestContraintes {
  protected:
    // Seven teachers at 18 h + 1 h on the built-in levels (132 h): compatible totals.
    FenetreContraintes* ouvrir_departement() { return ouvrir(enseignants_a(7, "18", "1")); }

    static DialogueAjoutNiveau* dialogue_ajout(FenetreContraintes* fenetre) {
        // Gives null when no level dialog is open and also when the open one is of the other kind,
        // so a null check on the result covers both.
        return qobject_cast<DialogueAjoutNiveau*>(fenetre->dialogue_niveau.data());
    }
    static DialogueModificationNiveau* dialogue_modification(FenetreContraintes* fenetre) {
        return qobject_cast<DialogueModificationNiveau*>(fenetre->dialogue_niveau.data());
    }

    // The labels of a dialog's lines, in order.
    static QStringList libelles(QDialog* dialogue) {
        QStringList textes;
        for (auto* label : dialogue->findChildren<QLabel*>()) textes << label->text();
        return textes;
    }

    // The grid's level headings ("6e", "(max 3)", ...).
    static QStringList entetes_niveaux(FenetreContraintes* fenetre) {
        const QStringList labels = textes_labels(fenetre->scrollable_frame);
        // Skips the five fixed column headings, then takes two labels for each level: four levels
        // give eight texts.
        return labels.mid(5, 2 * static_cast<int>(fenetre->niveaux_liste.size()));
    }

    QStringList erreurs() const {
        QStringList textes;
        for (const auto& appel : dialogues.appels)
            if (appel.genre == "erreur") textes << appel.texte;
        return textes;
    }
};

}  // namespace

TEST_F(EditionContraintes, AppliquerLeMaximumDeNiveaux) {
    const struct {
        const char* texte;
        const char* erreur;  // "" when applied
        // On a refusal this is 3, the maximum in force since the opening; a refused text must not
        // change it.
        std::int64_t effectif;
    } cas[] = {
        {"2", "", 2},
        {" 4 ", "", 4},
        {"0", "Le nombre max de niveaux doit être >= 1", 3},
        {"-1", "Le nombre max de niveaux doit être >= 1", 3},
        {"2.5", "Veuillez entrer un nombre valide", 3},
        {"deux", "Veuillez entrer un nombre valide", 3},
        {"", "Veuillez entrer un nombre valide", 3},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir_departement();
        // One row gets a value of its own: applying a new maximum has to overwrite it, and a
        // refusal has to leave it at 1 beside the 3 of T1.
        taper(ligne(fenetre, "T2").nb_niveaux_max.widget(), "1");
        dialogues.appels.clear();
        taper(fenetre->var_nb_max_niveaux.widget(), u(c.texte));
        cliquer(fenetre->parent, "✅ Appliquer");
        EXPECT_EQ(fenetre->nb_niveaux_max_effectif, c.effectif) << c.texte;
        // Tests the first character, so an empty text marks the cases that are applied. Blanks
        // around a number are accepted, as " 4 " shows, but "2.5" is refused because the maximum
        // is a whole number.
        if (*c.erreur) {
            EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | ") + u(c.erreur)});
            EXPECT_EQ(ligne(fenetre, "T1").nb_niveaux_max.texte(), "3") << c.texte;
            EXPECT_EQ(ligne(fenetre, "T2").nb_niveaux_max.texte(), "1") << c.texte;
            // The status bar still has its opening text: a refusal is told by the box alone.
            EXPECT_EQ(fenetre->statusbar->text(), u("Prêt")) << c.texte;
            continue;
        }
        EXPECT_TRUE(dialogues.appels.empty()) << c.texte;
        const QString attendu = QString::number(c.effectif);
        for (const auto& [nom, l] : fenetre->vars)
            EXPECT_EQ(l->nb_niveaux_max.widget()->text(), attendu) << nom;
        EXPECT_EQ(fenetre->statusbar->text(), u("✅ Nombre max de niveaux mis à jour : ") + attendu);
        // Rows built afterwards take it as their default.
        dialogues.saisies.push_back(QStringLiteral("T8"));
        fenetre->ajouter_enseignant();
        EXPECT_EQ(ligne(fenetre, "T8").nb_niveaux_max.texte(), attendu);
    }
}

TEST_F(EditionContraintes, AjouterUnNiveau) {
    auto* fenetre = ouvrir_departement();
    ligne(fenetre, "T1").hp.set("17");  // typed and not synchronised: the rebuild keeps it
    cliquer(fenetre->parent, "➕ Ajouter un niveau");
    // The command returns with the dialog still open, which lets the test fill it in. The QPointer
    // becomes null when the dialog is deleted, so it can be tested at the end without touching
    // freed memory.
    QPointer<DialogueAjoutNiveau> dialogue = dialogue_ajout(fenetre);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_TRUE(dialogue->isVisible());
    // Modality blocks the other windows for the user without blocking the caller, so the code
    // after the command keeps running here.
    EXPECT_EQ(dialogue->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialogue->parentWidget(), fenetre->parent);
    EXPECT_EQ(dialogue->windowTitle(), "Ajouter un niveau");
    EXPECT_EQ(dialogue->size(), QSize(400, 250));
    EXPECT_EQ(libelles(dialogue),
              (QStringList{"Ajouter un niveau", "Nom du niveau :", "Heures :", "Groupes :"}));
    EXPECT_EQ(dialogue->findChildren<QLabel*>()[0]->font().pointSize(), 12);
    EXPECT_TRUE(dialogue->findChildren<QLabel*>()[0]->font().bold());
    EXPECT_EQ(dialogue->champ_nom->text(), "");
    EXPECT_EQ(dialogue->champ_heures->text(), "4.0");
    EXPECT_EQ(dialogue->champ_groupes->text(), "0");
    EXPECT_EQ(dialogue->bouton_ajouter->text(), u("✅ Ajouter"));
    EXPECT_EQ(dialogue->bouton_annuler->text(), u("❌ Annuler"));

    // A refusal leaves the dialog open with its texts; hours are checked before groups.
    const struct {
        // Each row breaks one rule of the form, except the one with hours "0" and groups "x",
        // which breaks two to show which is reported. "5,5" is valid for hours, so the last row
        // fails on its groups, which must be whole.
        const char* nom;
        const char* heures;
        const char* groupes;
        const char* erreur;
    } refus[] = {
        {"", "4.0", "0", "Veuillez entrer un nom"},
        {"6e", "4.0", "0", "Le niveau '6e' existe déjà"},
        {" 2nde ", "0", "x", "Les heures doivent être > 0"},
        {" 2nde ", "mot", "0", "Veuillez entrer des nombres valides"},
        {" 2nde ", "5,5", "2.5", "Veuillez entrer des nombres valides"},
    };
    for (const auto& r : refus) {
        dialogues.appels.clear();
        taper(dialogue->champ_nom, u(r.nom));
        taper(dialogue->champ_heures, u(r.heures));
        taper(dialogue->champ_groupes, u(r.groupes));
        QTest::mouseClick(dialogue->bouton_ajouter, Qt::LeftButton);
        EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | ") + u(r.erreur)});
        // The pointer is tested before the call: a dialog deleted by a refusal should fail the
        // test and not crash it.
        ASSERT_TRUE(dialogue && dialogue->isVisible()) << r.erreur;
        EXPECT_EQ(dialogue->champ_heures->text(), u(r.heures));
    }
    EXPECT_EQ(fenetre->niveaux_data_liste.size(), 4u);

    dialogues.appels.clear();
    // Only the groups change; the other fields still hold " 2nde " and "5,5" from the last
    // refusal. The level is thus added with its name trimmed, 5.5 hours and, for the empty field,
    // 0 groups.
    taper(dialogue->champ_groupes, "");
    QTest::mouseClick(dialogue->bouton_ajouter, Qt::LeftButton);
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("information: Info | Niveau '2nde' ajouté avec succès")});
    EXPECT_FALSE(dialogue->isVisible());
    supprimer_fenetres_fermees();
    EXPECT_TRUE(dialogue.isNull());
    EXPECT_TRUE(fenetre->dialogue_niveau.isNull());

    ASSERT_EQ(fenetre->niveaux_data_liste.size(), 5u);
    // The dialog has no field for the maximum per teacher, so a new level starts at 3. Comparing
    // the text also pins the order of the keys.
    EXPECT_EQ(fenetre->niveaux_data_liste.back().objet.dump(),
              R"({"nom":"2nde","heures":5.5,"groupes":0,"max_par_enseignant":3})");
    EXPECT_TRUE(fenetre->label_niveaux->text().endsWith(u(" | 2nde (5.5h, 0 groupes)")));
    EXPECT_EQ(fenetre->niveaux_liste.back(), "2nde");
    EXPECT_EQ(fenetre->combo_supprimer_niveau->count(), 5);
    // After a rebuild the first level is selected, unlike right after opening, when nothing is.
    EXPECT_EQ(fenetre->combo_supprimer_niveau->currentText(), "6e");
    // Skips the eight labels of the four levels that were there before.
    EXPECT_EQ(entetes_niveaux(fenetre).mid(8), (QStringList{"2nde", "(max 3)"}));
    EXPECT_NE(ligne(fenetre, "T1").niveaux.chercher("2nde"), nullptr);
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "17");
    // The engine keeps its table.
    EXPECT_EQ(moteur::etat().niveaux.size(), 4u);
}

TEST_F(EditionContraintes, AnnulerOuFermerLeDialogueNeChangeRien) {
    auto* fenetre = ouvrir_departement();
    // Rounds 0 and 1 use the dialog for adding, 2 and 3 the one for changing; even rounds leave by
    // the button and odd ones by closing the window.
    for (int maniere = 0; maniere < 4; ++maniere) {
        if (maniere < 2)
            fenetre->ajouter_niveau();
        else
            fenetre->modifier_niveau();
        QPointer<QDialog> dialogue = fenetre->dialogue_niveau.data();
        ASSERT_NE(dialogue, nullptr);
        // With "9" in each text field the form could be accepted, so a close that applied it would
        // be noticed below.
        for (auto* champ : dialogue->findChildren<QLineEdit*>()) taper(champ, "9");
        if (maniere % 2 == 0)
            cliquer(dialogue, "❌ Annuler");
        else
            dialogue->close();
        supprimer_fenetres_fermees();
        EXPECT_TRUE(dialogue.isNull());
    }
    EXPECT_EQ(fenetre->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e", "3e"}));
    EXPECT_EQ(fenetre->niveaux_data_liste, moteur::etat().niveaux_data);
    // Text typed into a level dialog is dropped without a question.
    EXPECT_TRUE(dialogues.appels.empty());
}

TEST_F(EditionContraintes, ModifierUnNiveau) {
    Valeur doc = enseignants_a(7, "18", "1");
    // T1 gets values under "3e", the level renamed below, to see whether they follow the new name.
    // The extra key added to that level must survive the change as well.
    doc["enseignants"]["T1"]["niveaux"] = {{"3e", {{"max", "1"}, {"fixe", true}}}};
    doc["niveaux"][3]["couleur"] = "vert";
    auto* fenetre = ouvrir(doc);
    cliquer(fenetre->parent, "✏️ Modifier");
    auto* dialogue = dialogue_modification(fenetre);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialogue->windowTitle(), "Modifier un niveau");
    EXPECT_EQ(dialogue->size(), QSize(400, 350));
    EXPECT_EQ(libelles(dialogue),
              (QStringList{"Modifier un niveau", u("Niveau à modifier :"), "Nouveau nom :",
                           "Nouvelles heures :", "Groupes :", "Max par enseignant :"}));
    EXPECT_EQ(dialogue->bouton_enregistrer->text(), u("✅ Enregistrer"));
    EXPECT_EQ(dialogue->combo_niveau->count(), 4);
    EXPECT_FALSE(dialogue->combo_niveau->isEditable());

    // Prefilled from the selected level.
    auto champs = [&] {
        // A lambda, so that the fields are read at each call: once for the first level and once
        // after another has been selected.
        return QStringList{dialogue->champ_nom->text(), dialogue->champ_heures->text(),
                           dialogue->champ_groupes->text(), dialogue->champ_max->text()};
    };
    EXPECT_EQ(dialogue->combo_niveau->currentText(), "6e");
    EXPECT_EQ(champs(), (QStringList{"6e", "5.5", "8", "3"}));
    // Changing the selection refills the four fields from the chosen level.
    dialogue->combo_niveau->setCurrentIndex(3);
    EXPECT_EQ(champs(), (QStringList{"3e", "4.0", "7", "2"}));

    // The level being changed is "3e", so "4e" is the name of another one and is refused. The
    // maximum must be whole: "1,5" is rejected although hours accept a comma.
    const struct {
        const char* nom;
        const char* max;
        const char* erreur;
    } refus[] = {
        {"", "2", "Veuillez entrer un nom"},
        {"4e", "2", "Le niveau '4e' existe déjà"},
        {"Troisième", "0", "Le max doit être >= 1"},
        {"Troisième", "1,5", "Veuillez entrer des nombres valides"},
    };
    for (const auto& r : refus) {
        dialogues.appels.clear();
        taper(dialogue->champ_nom, u(r.nom));
        taper(dialogue->champ_max, u(r.max));
        QTest::mouseClick(dialogue->bouton_enregistrer, Qt::LeftButton);
        EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | ") + u(r.erreur)});
        EXPECT_TRUE(dialogue->isVisible());
    }

    dialogues.appels.clear();
    // The name field still holds "Troisième" from the last refusal and the groups were never
    // touched, so the save renames the level, sets 4.5 hours and keeps its 7 groups.
    taper(dialogue->champ_heures, "4,5");
    taper(dialogue->champ_max, "");
    QTest::mouseClick(dialogue->bouton_enregistrer, Qt::LeftButton);
    EXPECT_EQ(dialogues.resume(), QStringList{u("information: Info | Niveau modifié avec succès")});
    EXPECT_FALSE(dialogue->isVisible());
    supprimer_fenetres_fermees();

    // In place, keys in their order; an empty maximum gives 3.
    EXPECT_EQ(fenetre->niveaux_data_liste[3].objet.dump(),
              R"({"nom":"Troisième","heures":4.5,"groupes":7,"max_par_enseignant":3,)"
              R"("couleur":"vert"})");
    EXPECT_EQ(fenetre->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e", "Troisième"}));
    EXPECT_EQ(entetes_niveaux(fenetre).mid(6), (QStringList{u("Troisième"), "(max 3)"}));
    // The renamed level keeps the row's values, which the document holds under the old name.
    auto& champ = *ligne(fenetre, "T1").niveaux.chercher("Troisième");
    EXPECT_EQ(champ->max.texte(), "1");
    EXPECT_TRUE(champ->fixe.coche());

    // Keeping the name with new hours is accepted.
    fenetre->modifier_niveau();
    dialogue = dialogue_modification(fenetre);
    taper(dialogue->champ_heures, "6");
    QTest::mouseClick(dialogue->bouton_enregistrer, Qt::LeftButton);
    EXPECT_EQ(fenetre->niveaux_data_liste[0].objet["heures"], 6.0);
    EXPECT_EQ(fenetre->niveaux_data_liste[0].objet["nom"], "6e");
    supprimer_fenetres_fermees();

    // No level: no dialog.
    dialogues.appels.clear();
    // Emptied directly, since the removal command refuses to take the last level and this state
    // can't be reached through it.
    fenetre->niveaux_data_liste.clear();
    fenetre->modifier_niveau();
    EXPECT_EQ(dialogues.resume(), QStringList{u("erreur: Erreur | Aucun niveau à modifier")});
    EXPECT_TRUE(fenetre->dialogue_niveau.isNull());
}

TEST_F(EditionContraintes, SupprimerUnNiveau) {
    auto* fenetre = ouvrir_departement();
    // Right after opening nothing is selected: that refusal comes first.
    cliquer(fenetre->parent, "➖");
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Veuillez sélectionner un niveau")});

    dialogues.appels.clear();
    // Selects the fourth level, "3e". The selection survives the refused confirmation, so the
    // second attempt below needs no new choice.
    fenetre->combo_supprimer_niveau->setCurrentIndex(3);
    dialogues.reponses = {false};
    fenetre->supprimer_niveau();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("question: Confirmation | Supprimer le niveau '3e' ?")});
    EXPECT_EQ(fenetre->niveaux_liste.size(), 4u);

    dialogues.appels.clear();
    dialogues.reponses = {true};
    fenetre->supprimer_niveau();
    EXPECT_EQ(dialogues.appels.size(), 1);  // no message follows
    EXPECT_EQ(fenetre->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e"}));
    EXPECT_EQ(entetes_niveaux(fenetre).size(), 6);
    EXPECT_EQ(ligne(fenetre, "T1").niveaux.chercher("3e"), nullptr);
    EXPECT_EQ(fenetre->combo_supprimer_niveau->currentText(), "6e");
    // The removed level had 7 groups of 4.0 h, so 132 - 28 = 104 h remain. Against 7 x 18 = 126 h
    // of HP, 22 h are missing; the maximum is 7 x 19 = 133 h.
    EXPECT_EQ(fenetre->label_total_heures->text(),
              u("⚠️ Total heures : 104.0h (HP: 126.0h, max: 133.0h) → Manque 22.0h"));

    // The last level stays, without a question.
    auto* seule = ouvrir(document({{"T1", Valeur{{"hp", "18"}}}},
                                  Valeur::array({document::document_defaut()["niveaux"][0]})));
    dialogues.appels.clear();
    // Called once without a selection and once with one: the missing selection is reported first,
    // and only then the rule that one level must stay.
    seule->supprimer_niveau();
    seule->combo_supprimer_niveau->setCurrentIndex(0);
    seule->supprimer_niveau();
    EXPECT_EQ(dialogues.resume(),
              (QStringList{u("erreur: Erreur | Veuillez sélectionner un niveau"),
                           u("erreur: Erreur | Il doit rester au moins un niveau")}));
    EXPECT_EQ(seule->niveaux_data_liste.size(), 1u);
}

TEST_F(EditionContraintes, AjouterEtSupprimerDesEnseignants) {
    auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
    ligne(fenetre, "T1").hp.set("20");  // typed and not synchronised: the rebuild keeps it

    // Cancelled or empty: nothing.
    dialogues.saisies = {std::nullopt, QString()};
    cliquer(fenetre->parent, "➕ Ajouter");
    fenetre->ajouter_enseignant();
    EXPECT_EQ(dialogues.resume(),
              (QStringList{"saisie: Ajouter un enseignant | Nom du nouvel enseignant :",
                           "saisie: Ajouter un enseignant | Nom du nouvel enseignant :"}));
    EXPECT_EQ(fenetre->enseignants_liste.size(), 2u);

    // Names are trimmed (non-breaking spaces too): a name the list holds is refused with blanks
    // around it as without; a name of blanks only is refused.
    dialogues.appels.clear();
    dialogues.saisies = {QStringLiteral("T1"), QStringLiteral(" T1"), u("\u00A0T1\u202F "),
                         QStringLiteral("   "), u("  Émilie\u00A0")};
    for (int i = 0; i < 5; ++i) fenetre->ajouter_enseignant();
    // The prompts are recorded too, so the filter keeps only the boxes that follow them; the
    // pattern is anchored on the kind of call at the start of each entry.
    EXPECT_EQ(dialogues.resume().filter(QRegularExpression("^(erreur|information)")),
              (QStringList{u("erreur: Erreur | L'enseignant 'T1' existe déjà"),
                           u("erreur: Erreur | L'enseignant 'T1' existe déjà"),
                           u("erreur: Erreur | L'enseignant 'T1' existe déjà"),
                           u("erreur: Erreur | Veuillez entrer un nom"),
                           u("information: Info | Enseignant 'Émilie' ajouté")}));
    const std::vector<std::string> attendus{"T1", "T2", "Émilie"};
    EXPECT_EQ(fenetre->enseignants_liste, attendus);
    // The main window receives the new list at once, whereas the engine still counts two teachers,
    // as checked further down.
    EXPECT_EQ(principale->enseignants_liste, attendus);
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(3 enseignants)");
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->count(), 3);
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->currentText(), "T1");
    auto& nouvelle = ligne(fenetre, "Émilie");
    // A new teacher starts at 18 h without HSA and with the global maximum of levels, 3 here.
    EXPECT_EQ(nouvelle.hp.texte(), "18");
    EXPECT_EQ(nouvelle.hsa.texte(), "0");
    EXPECT_EQ(nouvelle.nb_niveaux_max.texte(), "3");
    EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "20");
    EXPECT_EQ(moteur::etat().enseignants.size(), 2u);

    // Removing: nothing selected, then no, then yes.
    auto* autre = ouvrir(enseignants_a(3, "18", "0"));
    dialogues.appels.clear();
    autre->supprimer_enseignant();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Veuillez sélectionner un enseignant")});
    autre->combo_supprimer_enseignant->setCurrentIndex(1);
    dialogues.appels.clear();
    // The refusal is used by the click and the agreement by the direct call that follows, so both
    // ways in are covered.
    dialogues.reponses = {false, true};
    // The teachers' "➖", the second one of the window.
    QList<QPushButton*> moins;
    for (auto* b : autre->parent->findChildren<QPushButton*>())
        if (b->text() == u("➖")) moins << b;
    // The level's own button has the same text and comes first; the count is checked before index
    // 1 is used.
    ASSERT_EQ(moins.size(), 2);
    QTest::mouseClick(moins[1], Qt::LeftButton);
    EXPECT_EQ(autre->enseignants_liste.size(), 3u);
    autre->supprimer_enseignant();
    EXPECT_EQ(dialogues.resume(),
              (QStringList{u("question: Confirmation | Supprimer l'enseignant 'T2' ?"),
                           u("question: Confirmation | Supprimer l'enseignant 'T2' ?"),
                           u("information: Info | Enseignant 'T2' supprimé")}));
    EXPECT_EQ(autre->enseignants_liste, (std::vector<std::string>{"T1", "T3"}));
    EXPECT_EQ(principale->enseignants_liste, (std::vector<std::string>{"T1", "T3"}));
    EXPECT_EQ(autre->vars.size(), 2u);
    EXPECT_EQ(autre->label_nb_enseignants->text(), "(2 enseignants)");
    EXPECT_EQ(autre->combo_supprimer_enseignant->currentText(), "T1");
    // The engine keeps its three teachers: the removal touches the lists of the two windows only.
    EXPECT_EQ(moteur::etat().enseignants.size(), 3u);

    // The last teacher stays, without a question.
    auto* seul = ouvrir(enseignants_a(1, "18", "0"));
    // A teacher is selected so that the refusal comes from the rule on the last one and not from a
    // missing selection.
    seul->combo_supprimer_enseignant->setCurrentIndex(0);
    dialogues.appels.clear();
    seul->supprimer_enseignant();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Il doit rester au moins un enseignant")});
}

TEST_F(EditionContraintes, Reinitialiser) {
    Valeur doc = enseignants_a(2, "18", "0");
    // T1 differs from the defaults in each field that the reset touches, so one that was skipped
    // would show its old value. The two blocks add up to the HP of 20, which makes the pair valid.
    doc["enseignants"]["T1"] = Valeur{{"hp", "20"},
                                      {"hsa", "2"},
                                      {"contrainte_repartition", {10.0, 10.0}},
                                      {"niveaux", {{"6e", {{"max", "2"}, {"fixe", true}}}}},
                                      {"nb_niveaux_max", "2"},
                                      {"niveau_souhait", "5e"}};
    doc["etablissement"] = "Lycée";
    doc["matiere"] = "Maths";
    doc["nb_niveaux_max_global"] = 4;
    auto* fenetre = ouvrir(doc);
    auto& t1 = ligne(fenetre, "T1");
    // Fatal, because an empty block here would mean that the pair was not loaded and the reset had
    // nothing to clear.
    ASSERT_EQ(t1.bloc2.texte(), "10.0");

    dialogues.reponses = {false};
    cliquer(fenetre->parent, "🔄 Réinitialiser");
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("question: Confirmation | Voulez-vous réinitialiser toutes les "
                            "saisies ?")});
    EXPECT_EQ(t1.hp.texte(), "20.0");

    dialogues.reponses = {true};
    // The reset is the fifth entry of the first menu, reached by position; the refusal above went
    // through the button, so both ways in are used.
    fenetre->parent->menuBar()->actions()[0]->menu()->actions()[4]->trigger();
    for (const auto& [nom, l] : fenetre->vars) {
        EXPECT_EQ(l->hp.widget()->text(), "18") << nom;
        EXPECT_EQ(l->hsa.widget()->text(), "0") << nom;
        EXPECT_EQ(l->bloc1.texte(), "") << nom;
        EXPECT_EQ(l->bloc2.texte(), "") << nom;
        for (const auto& [niveau, champs] : l->niveaux) {
            EXPECT_EQ(champs->max.widget()->text(), "") << nom;
            EXPECT_FALSE(champs->fixe.widget()->isChecked()) << nom;
        }
        // The limit goes back to the document's global maximum of 4 and not to the built-in 3; the
        // 2 that T1 had of its own is lost.
        EXPECT_EQ(l->nb_niveaux_max.texte(), "4") << nom;
        EXPECT_EQ(l->niveau_souhait.texte(), "") << nom;
        // "No wish" has a button of its own, which must be checked again for the display to match
        // the empty value.
        EXPECT_TRUE(l->niveau_souhait.bouton("")->isChecked()) << nom;
    }
    EXPECT_EQ(fenetre->var_etablissement.widget()->text(), "");
    EXPECT_EQ(fenetre->var_matiere.texte(), "");
    EXPECT_EQ(fenetre->statusbar->text(), u("🔄 Réinitialisé"));
    // The totals follow the reset hours: two teachers at 18 h give 36 h, with no HSA left to raise
    // the maximum, against 132 h for the levels, hence 96 h too many.
    EXPECT_EQ(fenetre->label_total_heures->text(),
              u("❌ Total heures : 132.0h (HP: 36.0h, max: 36.0h) → Dépassement de 96.0h"));
    // Neither the engine nor the document changed.
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{20.0, 2.0}));
    EXPECT_EQ(lire(chemin), document::texte_document(doc));
}

// The teachers' wishes in the constraints window: the "Vœux…" dialog of each row, the summary
// beside it, unsaved changes, saving and reopening, and what renaming or removing a level and
// rebuilding the grid do to them.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>

#include "interface/dialogue_niveau.h"
#include "interface/dialogue_voeux.h"
#include "outils_contraintes.h"

namespace {

class VoeuxContraintes : public TestContraintes {
  protected:
    // The delivered department, Martin wishing two 3e groups and no 6e.
    FenetreContraintes* ouvrir_avec_voeux() {
        Valeur livre = Valeur::parse(document_livre());
        livre["enseignants"]["Martin"]["voeux"] = Valeur::parse(R"({"3e": 2, "6e": 0})");
        return ouvrir(livre);
    }

    static DialogueVoeux* dialogue(FenetreContraintes* fenetre) {
        return qobject_cast<DialogueVoeux*>(fenetre->dialogue_voeux.data());
    }

    // The "Vœux…" buttons of the grid, one per row in teacher order.
    static QList<QToolButton*> boutons_voeux(FenetreContraintes* fenetre) {
        return fenetre->scrollable_frame->findChildren<QToolButton*>(QStringLiteral("voeux"));
    }

    static QString resume(FenetreContraintes* fenetre, const std::string& nom) {
        return ligne(fenetre, nom).resume_voeux->text();
    }
};

TEST_F(VoeuxContraintes, LeDialogueEcritLesVoeuxDeLaLigne) {
    auto* fenetre = ouvrir_avec_voeux();
    EXPECT_EQ(resume(fenetre, "Martin"), u("3e×2, 6e×0"));
    EXPECT_EQ(resume(fenetre, "Dubois"), "");
    EXPECT_FALSE(fenetre->parent->isWindowModified());

    // Each row's button opens the dialog of its own teacher (Martin comes first).
    const auto boutons = boutons_voeux(fenetre);
    ASSERT_EQ(boutons.size(), static_cast<int>(fenetre->enseignants_liste.size()));
    ASSERT_EQ(fenetre->enseignants_liste[0], "Martin");
    EXPECT_EQ(boutons[0]->text(), u("Vœux…"));
    QTest::mouseClick(boutons[0], Qt::LeftButton);
    DialogueVoeux* d = dialogue(fenetre);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), u("Vœux de Martin"));
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);

    // One line per level in the grid's order; ticked where the teacher has a wish, the number
    // usable only then, at most the level's groups.
    ASSERT_EQ(d->coches.size(), 4u);
    const QStringList attendus{"6e", "5e", "4e", "3e"};
    const bool coches[] = {true, false, false, true};
    const int valeurs[] = {0, 0, 0, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d->coches[i]->text(), attendus[i]);
        EXPECT_EQ(d->coches[i]->isChecked(), coches[i]) << i;
        EXPECT_EQ(d->nombres[i]->isEnabled(), coches[i]) << i;
        EXPECT_EQ(d->nombres[i]->value(), valeurs[i]) << i;
    }
    EXPECT_EQ(d->nombres[3]->maximum(), 7);  // 3e: 7 groups

    // Cancelled: nothing changes.
    d->coches[1]->setChecked(true);
    QTest::mouseClick(d->bouton_annuler, Qt::LeftButton);
    supprimer_fenetres_fermees();
    EXPECT_EQ(ligne(fenetre, "Martin").voeux, (moteur::VoeuxEnseignant{{"3e", 2}, {"6e", 0}}));
    EXPECT_FALSE(fenetre->parent->isWindowModified());

    // Saved: the wishes in the grid's level order, the summary, the window marked.
    fenetre->modifier_voeux("Martin");
    d = dialogue(fenetre);
    d->coches[0]->setChecked(false);
    EXPECT_FALSE(d->nombres[0]->isEnabled());
    d->coches[2]->setChecked(true);
    d->nombres[2]->setValue(1);
    d->nombres[3]->setValue(3);
    QTest::mouseClick(d->bouton_enregistrer, Qt::LeftButton);
    supprimer_fenetres_fermees();
    EXPECT_TRUE(fenetre->dialogue_voeux.isNull());
    EXPECT_EQ(ligne(fenetre, "Martin").voeux, (moteur::VoeuxEnseignant{{"4e", 1}, {"3e", 3}}));
    EXPECT_EQ(resume(fenetre, "Martin"), u("4e×1, 3e×3"));
    EXPECT_TRUE(fenetre->parent->isWindowModified());

    // Written by the save, read back by a new window.
    cliquer(fenetre->parent, "💾 Sauvegarder");
    EXPECT_EQ(document::lire_fichier(chemin)["enseignants"]["Martin"]["voeux"].dump(),
              R"({"4e":1,"3e":3})");
    EXPECT_FALSE(fenetre->parent->isWindowModified());
    auto* autre = ouvrir_encore();
    EXPECT_EQ(ligne(autre, "Martin").voeux, (moteur::VoeuxEnseignant{{"4e", 1}, {"3e", 3}}));
    EXPECT_EQ(resume(autre, "Martin"), u("4e×1, 3e×3"));
    // A search hands them to the results window.
    autre->lancer_recherche();
    attendre_taches();
    ASSERT_FALSE(principale->solutions.empty());
    EXPECT_EQ(principale->voeux_solutions,
              (moteur::Voeux{{"Martin", moteur::VoeuxEnseignant{{"4e", 1}, {"3e", 3}}}}));

    // "Aucun vœu" clears them: the key leaves the document.
    fenetre->modifier_voeux("Martin");
    d = dialogue(fenetre);
    QTest::mouseClick(d->bouton_effacer, Qt::LeftButton);
    QTest::mouseClick(d->bouton_enregistrer, Qt::LeftButton);
    supprimer_fenetres_fermees();
    EXPECT_EQ(resume(fenetre, "Martin"), "");
    cliquer(fenetre->parent, "💾 Sauvegarder");
    EXPECT_FALSE(document::lire_fichier(chemin)["enseignants"]["Martin"].contains("voeux"));
}

// A renamed level carries its wishes (in their place), a rebuild keeps them and the summary,
// a removed level drops them.
TEST_F(VoeuxContraintes, RenommerSupprimerReconstruire) {
    auto* fenetre = ouvrir_avec_voeux();
    fenetre->modifier_niveau();
    auto* modification = qobject_cast<DialogueModificationNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(modification, nullptr);
    modification->combo_niveau->setCurrentIndex(3);
    taper(modification->champ_nom, u("Troisième"));
    QTest::mouseClick(modification->bouton_enregistrer, Qt::LeftButton);
    supprimer_fenetres_fermees();
    EXPECT_EQ(ligne(fenetre, "Martin").voeux,
              (moteur::VoeuxEnseignant{{"Troisième", 2}, {"6e", 0}}));
    EXPECT_EQ(resume(fenetre, "Martin"), u("Troisième×2, 6e×0"));

    // Adding a teacher rebuilds the grid.
    dialogues.saisies = {u("Nouveau")};
    fenetre->ajouter_enseignant();
    ASSERT_NE(fenetre->ligne_de("Nouveau"), nullptr);
    EXPECT_EQ(ligne(fenetre, "Martin").voeux,
              (moteur::VoeuxEnseignant{{"Troisième", 2}, {"6e", 0}}));
    EXPECT_EQ(resume(fenetre, "Martin"), u("Troisième×2, 6e×0"));
    EXPECT_TRUE(ligne(fenetre, "Nouveau").voeux.empty());

    fenetre->combo_supprimer_niveau->setCurrentIndex(0);
    ASSERT_EQ(fenetre->combo_supprimer_niveau->currentText(), "6e");
    dialogues.reponses = {true};
    fenetre->supprimer_niveau();
    EXPECT_EQ(ligne(fenetre, "Martin").voeux, (moteur::VoeuxEnseignant{{"Troisième", 2}}));
    EXPECT_EQ(resume(fenetre, "Martin"), u("Troisième×2"));

    // What the save and the search read.
    EXPECT_EQ(fenetre->lignes_saisie().chercher("Martin")->voeux,
              (moteur::VoeuxEnseignant{{"Troisième", 2}}));
}

}  // namespace

// A user's whole path through the constraints window, on the delivered document.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "interface/dialogue_niveau.h"
#include "outils_contraintes.h"

namespace {

// Drives the constraints window with simulated clicks and typing, then proves that what was
// entered survives a save, a reopening and a load, and ends with a search. One test carries the
// whole path, so each step builds on the state left by the previous ones and their order matters.
// The replies that the file and input dialogs need are queued in `dialogues` before the click that
// uses them, and its recorded calls are read afterwards. A small helper reaches one teacher's
// fields for one level.
class ParcoursContraintes : public TestContraintes {
  protected:
    static ChampsNiveau& champs(FenetreContraintes* fenetre, const char* enseignant,
                                const char* niveau) {
        // The level must already have fields in that teacher's row, since the lookup's result is
        // dereferenced twice without a check. Calling this again for each access avoids keeping a
        // reference across a grid rebuild.
        return **ligne(fenetre, enseignant).niveaux.chercher(niveau);
    }
};

}  // namespace

TEST_F(ParcoursContraintes, SaisirSauverRouvrirChercher) {
    auto* fenetre = ouvrir_texte(document_livre());

    // A level "2nde": 4.0 h, no group yet, 3 per teacher at most.
    cliquer(fenetre->parent, "➕ Ajouter un niveau");
    // The add and modify dialogs are both reached through `dialogue_niveau`, so the cast also
    // checks that the right kind opened.
    auto* ajout = qobject_cast<DialogueAjoutNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(ajout, nullptr);
    taper(ajout->champ_nom, "2nde");
    QTest::mouseClick(ajout->bouton_ajouter, Qt::LeftButton);
    supprimer_fenetres_fermees();
    // Positions 13 and 14 of the grid's labels are the new level's name and maximum; this check
    // depends on the order of the labels.
    EXPECT_EQ(textes_labels(fenetre->scrollable_frame).mid(13, 2),
              (QStringList{"2nde", "(max 3)"}));

    // Its hours become 5,5.
    cliquer(fenetre->parent, "✏️ Modifier");
    auto* modification = qobject_cast<DialogueModificationNiveau*>(fenetre->dialogue_niveau.data());
    ASSERT_NE(modification, nullptr);
    modification->combo_niveau->setCurrentText("2nde");
    EXPECT_EQ(modification->champ_heures->text(), "4.0");
    // A decimal comma is typed on purpose: "5,5" must be read as 5.5, as the label below shows.
    taper(modification->champ_heures, "5,5");
    QTest::mouseClick(modification->bouton_enregistrer, Qt::LeftButton);
    supprimer_fenetres_fermees();
    EXPECT_TRUE(fenetre->label_niveaux->text().endsWith(u("2nde (5.5h, 0 groupes)")));

    // Bernard joins, Roux leaves.
    dialogues.saisies = {QStringLiteral("Bernard")};
    cliquer(fenetre->parent, "➕ Ajouter");
    fenetre->combo_supprimer_enseignant->setCurrentText("Roux");
    dialogues.reponses = {true};
    fenetre->supprimer_enseignant();
    // One teacher added and one removed: the six who stay plus Bernard make 7.
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(7 enseignants)");

    // Two levels at most per teacher.
    taper(fenetre->var_nb_max_niveaux.widget(), "2");
    cliquer(fenetre->parent, "✅ Appliquer");

    // The grid: hours, blocks, per-level maxima, a "Fixe", a wished level. The rebuilt grid's
    // widgets show once the event loop has run.
    QApplication::processEvents();
    taper(ligne(fenetre, "Bernard").hp.widget(), "16");
    taper(ligne(fenetre, "Bernard").hsa.widget(), "4");
    taper(ligne(fenetre, "Bernard").bloc1.widget(), "8");
    taper(champs(fenetre, "Martin", "6e").max.widget(), "2");
    QTest::mouseClick(champs(fenetre, "Martin", "6e").fixe.widget(), Qt::LeftButton);
    taper(champs(fenetre, "Dubois", "5e").max.widget(), "3");
    // A maximum of 0 must come back as "0" after loading, not as an empty field. The level has no
    // group, so it adds 5.5 × 0 = 0 hours to place.
    taper(champs(fenetre, "Bernard", "2nde").max.widget(), "0");
    QTest::mouseClick(ligne(fenetre, "Girard").niveau_souhait.bouton("4e"), Qt::LeftButton);
    // The trailing space is deliberate: the reloaded name is expected without it.
    taper(fenetre->var_etablissement.widget(), u("Collège Jean Moulin "));
    // Stops here if the totals do not agree, because the save and the search below rely on a
    // feasible set of constraints. The levels need 8 × 5.5 + 8 × 4 + 7 × 4 + 7 × 4 = 132 h.
    ASSERT_TRUE(fenetre->compatible_globale) << fenetre->label_total_heures->text().toStdString();

    // Forgets the earlier dialogs, so that the summary holds the save message alone.
    dialogues.appels.clear();
    cliquer(fenetre->parent, "💾 Sauvegarder");
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("information: Sauvegarde | Préférences sauvegardées dans :\n") +
                          QString::fromStdString(chemin.string())});
    cliquer(fenetre->parent, "❌ Fermer");
    supprimer_fenetres_fermees();
    EXPECT_TRUE(principale->findChildren<FenetreContraintes*>().isEmpty());

    // Saving does not reload the engine: a window opened now has the engine's tables, with the
    // document's per-teacher values for them.
    auto* suivante = ouvrir_encore();
    // The engine still has four levels; "2nde" exists only in the saved document until it is
    // loaded.
    EXPECT_EQ(suivante->niveaux_liste.size(), 4u);
    EXPECT_EQ(champs(suivante, "Martin", "6e").max.texte(), "2");
    EXPECT_TRUE(champs(suivante, "Martin", "6e").fixe.coche());
    EXPECT_EQ(ligne(suivante, "Martin").nb_niveaux_max.texte(), "2");

    // Opening the saved document brings back every value.
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    cliquer(suivante->parent, "📂 Charger");
    EXPECT_EQ(suivante->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e", "3e", "2nde"}));
    EXPECT_EQ(suivante->label_niveaux->text(),
              "6e (5.5h, 8 groupes) | 5e (4.0h, 8 groupes) | 4e (4.0h, 7 groupes) | "
              "3e (4.0h, 7 groupes) | 2nde (5.5h, 0 groupes)");
    EXPECT_EQ(suivante->enseignants_liste,
              (std::vector<std::string>{"Martin", "Dubois", "Lefèvre", "Moreau", "Girard",
                                        "Fournier", "Bernard"}));
    EXPECT_EQ(suivante->var_nb_max_niveaux.texte(), "2");
    EXPECT_EQ(suivante->var_etablissement.texte(), u("Collège Jean Moulin"));
    EXPECT_EQ(ligne(suivante, "Bernard").hp.texte(), "16.0");
    EXPECT_EQ(ligne(suivante, "Bernard").hsa.texte(), "4.0");
    EXPECT_EQ(ligne(suivante, "Bernard").bloc1.texte(), "8.0");
    // Never typed: only the first block was, and the second reads 16 − 8 = 8.
    EXPECT_EQ(ligne(suivante, "Bernard").bloc2.texte(), "8.0");
    EXPECT_EQ(champs(suivante, "Bernard", "2nde").max.texte(), "0");
    EXPECT_EQ(champs(suivante, "Martin", "6e").max.texte(), "2");
    EXPECT_TRUE(champs(suivante, "Martin", "6e").fixe.coche());
    EXPECT_EQ(champs(suivante, "Dubois", "5e").max.texte(), "3");
    // A level whose maximum was set without "Fixe" must not come back fixed.
    EXPECT_FALSE(champs(suivante, "Dubois", "5e").fixe.coche());
    EXPECT_EQ(ligne(suivante, "Girard").niveau_souhait.texte(), "4e");
    for (const auto& [nom, l] : suivante->vars) EXPECT_EQ(l->nb_niveaux_max.texte(), "2") << nom;

    // The search: the main window holds the solutions and offers them.
    dialogues.appels.clear();
    cliquer(suivante->parent, "🔍 Lancer la recherche");
    // The search's closing message can be read only once the background tasks are done.
    attendre_taches();
    ASSERT_EQ(dialogues.dernier().titre, u("Recherche terminée"));
    ASSERT_EQ(dialogues.dernier().genre, "information") << dialogues.dernier().texte.toStdString();
    supprimer_fenetres_fermees();
    EXPECT_GT(principale->solutions.size(), 0u);
    EXPECT_TRUE(principale->btn_resultats->isEnabled());
    EXPECT_EQ(principale->btn_resultats->text(), u("📊 Voir les résultats"));
    // The limit applied in the grid has also reached the main window, as a number and per teacher.
    EXPECT_EQ(*principale->nb_niveaux_max_utilisateur.chercher("Martin"), 2);
}

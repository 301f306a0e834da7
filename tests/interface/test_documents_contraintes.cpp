// Synchronising, opening, saving, closing and searching from the constraints window.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

#include "document/construction.h"
#include "document/retenues.h"
#include "outils_contraintes.h"

namespace {

// Drives the constraints window through its document commands and compares three places that hold
// the same data: the widgets of the grid, the engine's state in moteur::etat() and the file at
// chemin. A test types into the grid, triggers a command by button, menu entry or direct call,
// then checks which of the three changed. Dialogs are scripted: answers are queued in dialogues
// before the command, and the calls it made are read back from dialogues.appels or resume().
// Clearing appels just before a command keeps earlier boxes out of the comparison.
class DocumentsContraintes : public TestContraintes {
  protected:
    // An entry of the window's "Fichier" menu.
    static void menu(FenetreContraintes* fenetre, const char* texte) {
        // "Fichier" has to stay the first menu of the bar. The entry is matched on its exact text,
        // icon included, and a missing one throws, so that a renamed entry fails the test instead
        // of silently triggering nothing.
        for (auto* action : fenetre->parent->menuBar()->actions()[0]->menu()->actions())
            if (action->text() == QString::fromUtf8(texte)) return action->trigger();
        throw std::runtime_error(std::string("pas d'entrée ") + texte);
    }

    // Lists the files of the test's folder and below.
    std::vector<std::string> fichiers() const {
        std::vector<std::string> noms;
        // The walk yields folders as well as files, so a folder left behind by a failed save would
        // show up too. Paths are relative to the test's folder, which keeps the expected lists
        // independent of where it lies.
        for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier))
            noms.push_back(std::filesystem::relative(entree.path(), dossier).string());
        // Directory iteration has no defined order; sorting makes the lists comparable.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    // A stored search result, to see whether a command leaves it.
    void resultat_precedent() {
        moteur::Solution solution;
        solution["X"]["6e"] = 1;
        principale->set_solutions(moteur::ListeSolutions::depuis({solution}), {}, {}, {});
    }

    static const char* const TEXTE_REFUS_SAUVEGARDE;
};

// Written in the form resume() gives to a call: its kind, a colon, the title, a bar, then the
// text.
const char* const DocumentsContraintes::TEXTE_REFUS_SAUVEGARDE =
    "erreur: Erreur | Impossible de sauvegarder : le total des heures des niveaux n'est pas "
    "compatible avec le total HP+HSA des enseignants.";

}  // namespace

// Four teachers cover the cases of the synchronisation: T1 and T2 have a record in the engine,
// while "Avec" and "Sans" exist in the window only. For each, the typed hours and blocks are
// either readable or not, and the checks tell what is stored, kept or left out.
TEST_F(DocumentsContraintes, Synchronisation) {
    auto* fenetre = ouvrir(document({
        {"T1", Valeur{{"hp", "18"}, {"contrainte_repartition", {9.0, 9.0}}}},
        {"T2", Valeur{{"hp", "18"}, {"hsa", "2"}}},
    }));
    // Consumed in order by the two additions below, one name for each.
    dialogues.saisies = {QStringLiteral("Avec"), QStringLiteral("Sans")};
    fenetre->ajouter_enseignant();
    fenetre->ajouter_enseignant();
    // Keeps the record itself and not its values: the later comparison shows that the
    // synchronisation updates the existing record rather than putting a new one in its place.
    const auto fiche_t1 = moteur::etat().data.at("T1");

    // A decimal comma is accepted, so "18,5" is stored as 18.5. The two blocks emptied next do not
    // erase the pair the engine holds, which stays [9.0, 9.0].
    taper(ligne(fenetre, "T1").hp.widget(), "18,5");
    taper(ligne(fenetre, "T1").bloc1.widget(), "");
    taper(ligne(fenetre, "T1").bloc2.widget(), "");
    taper(ligne(fenetre, "T2").hp.widget(), "19");
    // A blank HSA makes the hours of T2 unreadable as a pair, so the HP of 19 typed above is not
    // stored either and the engine keeps 18.0 and 2.0. The blocks are handled apart and do get
    // through.
    taper(ligne(fenetre, "T2").hsa.widget(), " ");
    taper(ligne(fenetre, "T2").bloc1.widget(), "10");  // HP 19 as typed: bloc2 becomes 9.0
    taper(ligne(fenetre, "Avec").hp.widget(), "17");
    taper(ligne(fenetre, "Avec").hsa.widget(), "1,5");
    // The second block is worked out from HP alone: 17 - 9 = 8, with the HSA of 1.5 left out,
    // hence the pair [9.0, 8.0].
    taper(ligne(fenetre, "Avec").bloc1.widget(), "9");
    // Without HP no record is created for this teacher, even though both blocks are readable.
    taper(ligne(fenetre, "Sans").hp.widget(), "");
    taper(ligne(fenetre, "Sans").bloc1.widget(), "9");
    taper(ligne(fenetre, "Sans").bloc2.widget(), "9");
    dialogues.appels.clear();
    fenetre->synchroniser_data_avec_interface();

    const auto& e = moteur::etat();
    EXPECT_EQ(e.data.at("T1"), fiche_t1);  // changed in place
    EXPECT_EQ(e.data.at("T1")->horaire, (std::pair{18.5, 0.0}));
    EXPECT_EQ(e.data.at("T1")->contrainte_repartition, Valeur::parse("[9.0, 9.0]"));
    EXPECT_EQ(e.data.at("T2")->horaire, (std::pair{18.0, 2.0}));
    EXPECT_EQ(e.data.at("T2")->contrainte_repartition, Valeur::parse("[10.0, 9.0]"));
    EXPECT_EQ(e.data.at("Avec")->horaire, (std::pair{17.0, 1.5}));
    EXPECT_EQ(e.data.at("Avec")->contrainte_repartition, Valeur::parse("[9.0, 8.0]"));
    EXPECT_EQ(e.data.count("Sans"), 0u);
    // "Avec" now has a record in data, but the synchronisation extends neither the list of
    // teachers nor enseignants_data.
    EXPECT_EQ(e.enseignants, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(e.enseignants_data.size(), 2u);
    EXPECT_TRUE(dialogues.appels.empty());
}

TEST_F(DocumentsContraintes, FermerSansEnregistrerRevientAuDocument) {
    // One round for each way of closing: the button, the menu entry and the window's own close.
    // The recorded calls are not cleared between rounds, so the list compared at the end must hold
    // one question from each and no other box.
    for (int maniere = 0; maniere < 3; ++maniere) {
        auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
        // Qt clears a QPointer when its object is destroyed, so the null check below proves that
        // the window was deleted and not just hidden.
        QPointer<QMainWindow> cadre = fenetre->parent;
        // Gives 19, 20 and 21 in turn, each different from the 18 of the document, so there is a
        // change to ask about in each round.
        taper(ligne(fenetre, "T1").hp.widget(), QString::number(19 + maniere));
        taper(max_de(fenetre, "T1", "6e").widget(), "2");
        if (maniere == 0)
            cliquer(cadre, "❌ Fermer");
        else if (maniere == 1)
            menu(fenetre, "❌ Fermer");
        else
            cadre->close();
        supprimer_fenetres_fermees();
        EXPECT_TRUE(cadre.isNull());
        // "Non": nothing typed reaches the engine; the main window shows the document.
        EXPECT_EQ(moteur::etat().data.at("T1")->horaire.first, 18.0);
        EXPECT_EQ(principale->tree_ens->topLevelItem(0)->text(1), "18.0h");
        // Opened on the state the engine already has, without loading the file again: a typed
        // value that had slipped into the engine would show here.
        auto* suivante = ouvrir_encore();
        EXPECT_EQ(max_de(suivante, "T1", "6e").texte(), "");
        EXPECT_EQ(ligne(suivante, "T1").hp.texte(), "18.0");
        EXPECT_FALSE(suivante->modifiee());
    }
    // Each close asked about the changes; the answer was "Non".
    EXPECT_EQ(
        dialogues.resume(),
        QStringList(3, u("question annulable: Confirmation | Enregistrer les modifications ?")));
}

TEST_F(DocumentsContraintes, OuvrirUnDocument) {
    auto* fenetre = ouvrir(enseignants_a(7, "18", "1"));
    // Stored before the opening so that the test can tell whether loading another document drops
    // earlier results.
    resultat_precedent();
    taper(fenetre->var_etablissement.widget(), u("Tapé"));

    // Cancelled: nothing changes, not even the status bar. The window holds a change: the
    // question comes first ("Non"), then the file.
    fenetre->statusbar->setText("avant");
    // No file is queued, which the scripted file dialog treats as a cancel.
    cliquer(fenetre->parent, "📂 Charger");
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.appels[0].genre, "question annulable");
    EXPECT_EQ(dialogues.dernier().genre, "ouvrir");
    EXPECT_EQ(dialogues.dernier().titre, u("Ouvrir un fichier de préférences"));
    EXPECT_EQ(dialogues.dernier().extension, ".json");
    ASSERT_EQ(dialogues.dernier().types.size(), 2);
    EXPECT_EQ(dialogues.dernier().types[0].motif, "*.json");
    EXPECT_EQ(fenetre->statusbar->text(), "avant");
    EXPECT_EQ(fenetre->fichier_preferences, chemin);

    // The totals are chosen to be checked by hand: level A needs 4 x 5 = 20 h and B needs 2 x 2 =
    // 4 h, so 24 h in all. The teachers bring 20 + 16 = 36 h of HP, or 40 h with the HSA of Y. X
    // has a level limit of its own and Y has none.
    Valeur autre = document(
        {{"X", Valeur{{"hp", "20"},
                      {"nb_niveaux_max", "1"},
                      {"niveaux", {{"A", {{"max", "2"}, {"fixe", true}}}}}}},
         {"Y", Valeur{{"hp", "16"}, {"hsa", "4"}}}},
        Valeur::parse(R"([{"nom": "A", "heures": 4.0, "groupes": 5, "max_par_enseignant": 3},
                          {"nom": "B", "heures": 2, "groupes": 2, "max_par_enseignant": 1}])"));
    autre["nb_niveaux_max_global"] = 2;
    autre["etablissement"] = "Lycée B";
    autre["matiere"] = "SVT";
    const auto chemin_autre = ecrire("sous/autre.json", document::texte_document(autre));
    dialogues.appels.clear();
    dialogues.fichiers = {QString::fromStdString(chemin_autre.string())};
    menu(fenetre, "📂 Ouvrir les préférences...");
    // Only errors are ruled out: the edit of the school's name is still pending after the cancel,
    // so the question and the file dialog are recorded again.
    EXPECT_TRUE(dialogues.resume().filter("erreur").isEmpty());

    // The engine and the main window.
    EXPECT_EQ(moteur::etat().enseignants, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(principale->fichier_preferences, chemin_autre);
    EXPECT_EQ(principale->windowTitle(), u("Lycée B - SVT - v2.1"));
    EXPECT_EQ(principale->tree_ens->topLevelItemCount(), 2);
    EXPECT_EQ(principale->enseignants_liste, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(principale->solutions.size(), 1u);  // kept, with its button
    EXPECT_TRUE(principale->btn_resultats->isEnabled());

    // This window: file, header, global maximum, summaries, drop-downs, grid, checks.
    EXPECT_EQ(fenetre->fichier_preferences, chemin_autre);
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 autre.json"));
    EXPECT_EQ(fenetre->var_etablissement.widget()->text(), u("Lycée B"));
    EXPECT_EQ(fenetre->var_matiere.texte(), "SVT");
    EXPECT_EQ(fenetre->var_nb_max_niveaux.widget()->text(), "2");
    EXPECT_EQ(fenetre->nb_niveaux_max_effectif, 2);
    // Hours appear as the document writes them, 4.0 with its decimal and 2 without.
    EXPECT_EQ(fenetre->label_niveaux->text(), u("A (4.0h, 5 groupes) | B (2h, 2 groupes)"));
    EXPECT_EQ(fenetre->label_nb_enseignants->text(), "(2 enseignants)");
    EXPECT_EQ(fenetre->combo_supprimer_niveau->count(), 2);
    EXPECT_EQ(fenetre->combo_supprimer_enseignant->currentText(), "X");
    // Skips the five headings of the fixed columns; after them come two labels for each level, its
    // name and its maximum.
    EXPECT_EQ(textes_labels(fenetre->scrollable_frame).mid(5, 4),
              (QStringList{"A", "(max 3)", "B", "(max 1)"}));
    ASSERT_EQ(fenetre->vars.size(), 2u);
    EXPECT_EQ(ligne(fenetre, "X").hp.texte(), "20.0");
    EXPECT_EQ(ligne(fenetre, "X").nb_niveaux_max.texte(), "1");
    // Y has no limit in the document and takes the global 2, while X keeps its own 1.
    EXPECT_EQ(ligne(fenetre, "Y").nb_niveaux_max.texte(), "2");
    EXPECT_EQ(max_de(fenetre, "X", "A").texte(), "2");
    EXPECT_TRUE(fixe_de(fenetre, "X", "A").coche());
    // 24 h to teach against 36 h of HP leaves 12 h missing. The save button is disabled for that
    // reason.
    EXPECT_EQ(fenetre->label_total_heures->text(),
              u("⚠️ Total heures : 24.0h (HP: 36.0h, max: 40.0h) → Manque 12.0h"));
    EXPECT_FALSE(fenetre->btn_sauvegarder->isEnabled());
    EXPECT_EQ(fenetre->statusbar->text(), u("✅ Préférences chargées : autre.json"));

    // A document without school and subject: the header shows the main window's.
    Valeur sans_entete = document({{"Z", Valeur::object()}});
    dialogues.fichiers = {
        QString::fromStdString(ecrire("z.json", document::texte_document(sans_entete)).string())};
    fenetre->ouvrir_preferences();
    EXPECT_EQ(fenetre->var_etablissement.texte(), u("Lycée B"));
    EXPECT_EQ(principale->etablissement, "Lycée B");
    EXPECT_EQ(fenetre->var_nb_max_niveaux.texte(), "2");  // the engine keeps its maximum
}

TEST_F(DocumentsContraintes, OuvrirUnDocumentInutilisable) {
    // Three ways to fail: text that is not JSON, a level without one of its keys, and a list of
    // teachers without their records. The last two messages start with the missing key.
    const struct {
        const char* texte;
        const char* message;  // the start of the error's text
    } cas[] = {
        {"{ pas du json", ""},
        {R"({"niveaux": [{"nom": "A", "heures": 4, "max_par_enseignant": 3}]})", "'groupes'"},
        {R"({"enseignants_liste": ["A"]})", "'enseignants'"},
    };
    for (const auto& c : cas) {
        auto* fenetre = ouvrir(enseignants_a(2, "18", "0"));
        taper(ligne(fenetre, "T1").hp.widget(), "20");
        dialogues.appels.clear();
        dialogues.fichiers = {QString::fromStdString(ecrire("casse.json", c.texte).string())};
        fenetre->ouvrir_preferences();
        // The question about the typed hours ("Non"), the file, the error.
        ASSERT_EQ(dialogues.appels.size(), 3) << c.texte;
        // The wording of the parser is not pinned: the first case has an empty expected start.
        // What follows the prefix is taken from the box, must not be empty, and must be the same
        // text in the status bar.
        const QString boite = dialogues.dernier().texte;
        EXPECT_EQ(dialogues.dernier().titre, "Erreur");
        ASSERT_TRUE(boite.startsWith(u("Erreur lors du chargement : ") + u(c.message))) << c.texte;
        const QString message = boite.mid(QString("Erreur lors du chargement : ").size());
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(fenetre->statusbar->text(), u("❌ Erreur : ") + message);
        EXPECT_EQ(fenetre->fichier_preferences, chemin);
        // Still "20" as typed. A row rebuilt from a document would show one decimal, as "20.0", so
        // this also shows that the grid was left alone.
        EXPECT_EQ(ligne(fenetre, "T1").hp.texte(), "20");
        EXPECT_EQ(moteur::etat().enseignants.size(), 2u);
    }
}

TEST_F(DocumentsContraintes, SauvegardeRefuseeQuandLesTotauxNeConviennentPas) {
    auto* fenetre = ouvrir(enseignants_a(7, "18", "0"));  // 132 h for 126 h
    const std::string avant = lire(chemin);
    // The button is disabled, but the menu entry still reaches the save command, which therefore
    // has to check the totals itself.
    ASSERT_FALSE(fenetre->btn_sauvegarder->isEnabled());
    menu(fenetre, "💾 Enregistrer les préférences");
    EXPECT_EQ(dialogues.resume(), QStringList{u(TEXTE_REFUS_SAUVEGARDE)});
    EXPECT_EQ(lire(chemin), avant);

    // Under a new name: the save refused, nothing written, and the current file stays.
    const auto nouveau = dossier / "nouveau.json";
    dialogues.appels.clear();
    dialogues.fichiers = {QString::fromStdString(nouveau.string())};
    menu(fenetre, "💾 Enregistrer sous...");
    // The name is asked for first and the totals are checked after, so a refusal comes with a file
    // already chosen. That name must not become the current file of either window.
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.appels[0].genre, "enregistrer");
    EXPECT_EQ(dialogues.appels[0].titre, u("Enregistrer les préférences sous..."));
    EXPECT_EQ(dialogues.appels[0].extension, ".json");
    ASSERT_EQ(dialogues.appels[0].types.size(), 2);
    EXPECT_EQ(dialogues.appels[0].types[1].libelle, "Tous les fichiers");
    EXPECT_EQ(dialogues.resume()[1], u(TEXTE_REFUS_SAUVEGARDE));
    EXPECT_FALSE(std::filesystem::exists(nouveau));
    EXPECT_EQ(fenetre->fichier_preferences, chemin);
    EXPECT_EQ(principale->fichier_preferences, chemin);
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 preferences.json"));
}

TEST_F(DocumentsContraintes, SauvegardeSansFichierCourant) {
    // Replaces the fixture's main window by one with no candidate file, so that neither window has
    // a current document. The constraints window is opened on it afterwards.
    principale =
        std::make_unique<FenetrePrincipale>(dialogues, std::vector<std::filesystem::path>{});
    auto* fenetre = ouvrir_encore();
    for (int i = 1; i <= 7; ++i) dialogues.saisies.push_back(QStringLiteral("T%1").arg(i));
    for (int i = 1; i <= 7; ++i) fenetre->ajouter_enseignant();
    // Seven new teachers at the default 18 h give 126 h; the 6 h added here reach the 132 h of the
    // built-in levels. Without them the save would be refused before the part under test.
    taper(ligne(fenetre, "T1").hsa.widget(), "6");
    ASSERT_TRUE(fenetre->btn_sauvegarder->isEnabled());

    // Cancelling the save-as dialog saves nothing.
    dialogues.appels.clear();
    cliquer(fenetre->parent, "💾 Sauvegarder");
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.dernier().genre, "enregistrer");
    EXPECT_EQ(dialogues.dernier().nom_propose, "");
    EXPECT_FALSE(fenetre->fichier_preferences.has_value());
    EXPECT_FALSE(principale->fichier_preferences.has_value());
    EXPECT_EQ(fenetre->label_fichier->text(), u("(aucun fichier chargé)"));
    EXPECT_EQ(fichiers(), std::vector<std::string>{});
    // A cancelled save stops before the synchronisation, so the engine has received none of the
    // rows.
    EXPECT_TRUE(moteur::etat().data.empty());

    // A folder that does not exist yet is created.
    const auto cible = dossier / "nouveau dossier" / "département.json";
    dialogues.appels.clear();
    dialogues.fichiers = {QString::fromStdString(cible.string())};
    fenetre->sauvegarder_preferences();
    EXPECT_EQ(dialogues.resume().last(),
              u("information: Sauvegarde | Préférences sauvegardées dans :\n") +
                  QString::fromStdString(cible.string()));
    EXPECT_EQ(fenetre->statusbar->text(), u("✅ Préférences sauvegardées dans département.json"));
    EXPECT_EQ(fenetre->label_fichier->text(), u("📁 département.json"));
    EXPECT_EQ(principale->fichier_preferences, cible);
    // Read back from disk, so the checks cover what was written and not what the window still
    // holds.
    const Valeur ecrit = document::lire_fichier(cible);
    EXPECT_EQ(ecrit["enseignants_liste"].size(), 7u);
    // The hours are written as text, just as the fields show them, and not as numbers.
    EXPECT_EQ(ecrit["enseignants"]["T1"]["hsa"], "6");
    EXPECT_EQ(ecrit["enseignants"]["T2"]["hp"], "18");
    EXPECT_EQ(ecrit["nb_niveaux_max_global"], 3);
    EXPECT_EQ(ecrit["niveaux"], document::document_defaut()["niveaux"]);
    // The save synchronised: teachers added with their hours have a record in `data` only.
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{18.0, 6.0}));
    // The list of teachers stays empty: saving fills the records but does not load the new
    // document into the engine.
    EXPECT_TRUE(moteur::etat().enseignants.empty());
}

TEST_F(DocumentsContraintes, LaSauvegardeEcritLaGrilleEtLesNiveauxTelsQuels) {
    // A level key that the program does not use survives, in its place.
    Valeur livre = Valeur::parse(document_livre());
    livre["niveaux"][1] = Valeur::parse(
        R"({"nom": "5e", "couleur": "bleu", "heures": 4, "groupes": 8, "max_par_enseignant": 3})");
    auto* fenetre = ouvrir(livre);
    // The blanks around the 2 are dropped on saving, which the expected "2" below shows.
    taper(max_de(fenetre, "Roux", "4e").widget(), " 2 ");
    QTest::mouseClick(fixe_de(fenetre, "Roux", "4e").widget(), Qt::LeftButton);
    // The block is saved as typed, with its comma, while the pair built from it holds numbers:
    // [7.5,7.5].
    taper(ligne(fenetre, "Roux").bloc1.widget(), "7,5");
    taper(ligne(fenetre, "Martin").bloc1.widget(), "10");
    // These two blocks do not fit the hours of Martin. The order of typing matters: the first
    // block fills in the second, which is then overwritten with 7 and gets its mark.
    taper(ligne(fenetre, "Martin").bloc2.widget(), "7");  // marked
    QTest::mouseClick(ligne(fenetre, "Girard").niveau_souhait.bouton("3e"), Qt::LeftButton);
    cliquer(fenetre->parent, "💾 Sauvegarder");
    // Fatal, since after a refused save the file read below would still be the old one.
    ASSERT_EQ(dialogues.dernier().titre, "Sauvegarde");
    const Valeur ecrit = document::lire_fichier(chemin);
    // Compared as text, so the order of the keys and the form of the numbers count as well as the
    // values.
    EXPECT_EQ(ecrit["niveaux"][1].dump(),
              R"({"nom":"5e","couleur":"bleu","heures":4,"groupes":8,"max_par_enseignant":3})");
    EXPECT_EQ(ecrit["enseignants"]["Roux"]["niveaux"]["4e"].dump(), R"({"max":"2","fixe":true})");
    EXPECT_EQ(ecrit["enseignants"]["Roux"]["bloc1"], "7,5");
    EXPECT_EQ(ecrit["enseignants"]["Roux"]["contrainte_repartition"].dump(), "[7.5,7.5]");
    // A marked second block is written as shown, without a pair.
    EXPECT_EQ(ecrit["enseignants"]["Martin"]["bloc2"], "7.0 ⚠️");
    EXPECT_TRUE(ecrit["enseignants"]["Martin"]["contrainte_repartition"].is_null());
    EXPECT_EQ(ecrit["enseignants"]["Girard"]["niveau_souhait"], "3e");
    EXPECT_EQ(ecrit["etablissement"], "Collège Jean Moulin");
    EXPECT_EQ(ecrit["enseignants_liste"], livre["enseignants_liste"]);
    // Saving does not reload the engine: its table keeps the level as it loaded it.
    EXPECT_EQ(moteur::etat().niveaux_data[1].objet, livre["niveaux"][1]);
    // The records are the exception: the synchronisation before the save has stored the new pair
    // there.
    EXPECT_EQ(moteur::etat().data.at("Roux")->contrainte_repartition.dump(), "[7.5,7.5]");
}

TEST_F(DocumentsContraintes, UnDocumentSauveSeRelitALIdentique) {
    auto* fenetre = ouvrir_texte(document_livre());
    taper(max_de(fenetre, "Roux", "4e").widget(), "2");
    QTest::mouseClick(fixe_de(fenetre, "Roux", "4e").widget(), Qt::LeftButton);
    taper(ligne(fenetre, "Roux").bloc1.widget(), "7.5");
    taper(ligne(fenetre, "Martin").hsa.widget(), "1.5");
    taper(ligne(fenetre, "Moreau").nb_niveaux_max.widget(), "3");
    QTest::mouseClick(ligne(fenetre, "Girard").niveau_souhait.bouton("3e"), Qt::LeftButton);
    taper(fenetre->var_matiere.widget(), "Physique");
    cliquer(fenetre->parent, "💾 Sauvegarder");
    const std::string premier = lire(chemin);
    // Taken while the window is open, to be compared with the same content after reloading. The
    // last two members are left empty on both sides, so the comparison covers the levels and the
    // rows; the subject is checked apart.
    const document::ContenuFenetre avant{fenetre->niveaux_data_liste,
                                         fenetre->niveaux_liste,
                                         fenetre->nb_niveaux_max_effectif,
                                         fenetre->enseignants_liste,
                                         fenetre->lignes_saisie(),
                                         "",
                                         ""};

    // Loaded again, the grid is the same and saves to the same text.
    fenetre->fermer_fenetre();
    supprimer_fenetres_fermees();
    dialogues.fichiers = {QString::fromStdString(chemin.string())};
    principale->ouvrir_preferences();
    auto* relue = ouvrir_encore();
    const document::ContenuFenetre apres{relue->niveaux_data_liste,
                                         relue->niveaux_liste,
                                         relue->nb_niveaux_max_effectif,
                                         relue->enseignants_liste,
                                         relue->lignes_saisie(),
                                         "",
                                         ""};
    EXPECT_EQ(document::construire_document(apres), document::construire_document(avant));
    EXPECT_EQ(relue->var_matiere.texte(), "Physique");
    const auto copie = dossier / "copie.json";
    dialogues.fichiers = {QString::fromStdString(copie.string())};
    relue->sauvegarder_sous();
    // Saving what was just read must give the same bytes; a number or a key rewritten in another
    // form would show here even if its value were equal.
    EXPECT_EQ(lire(copie), premier);
}

// The kept distributions of the current file go along with every save, as they stand on disk,
// after the other keys; Save As carries them to the new file.
TEST_F(DocumentsContraintes, LaSauvegardeGardeLesRepartitionsRetenues) {
    Valeur livre = Valeur::parse(document_livre());
    auto* fenetre = ouvrir(livre);
    const Valeur retenues = Valeur::parse(
        R"([{"nom": "Proposition A", "repartition": {"Martin": {"6e": 2}}, "tri": "niveaux"}])");
    // Added to the file after the window has opened it: the window never loaded these entries, so
    // they can reach the saved document only if the save reads them from disk.
    livre[document::CLE_RETENUES] = retenues;
    ecrire("preferences.json", document::texte_document(livre));
    taper(ligne(fenetre, "Martin").hsa.widget(), "1.5");
    cliquer(fenetre->parent, "💾 Sauvegarder");
    const Valeur ecrit = document::lire_fichier(chemin);
    EXPECT_EQ(ecrit["enseignants"]["Martin"]["hsa"], "1.5");
    EXPECT_EQ(ecrit.back(), retenues);
    // back() above gives the last value, and this its key; together they pin both the content and
    // the place at the end.
    EXPECT_EQ(std::prev(ecrit.end()).key(), document::CLE_RETENUES);
    const auto copie = dossier / "copie.json";
    dialogues.fichiers = {QString::fromStdString(copie.string())};
    fenetre->sauvegarder_sous();
    EXPECT_EQ(lire(copie), lire(chemin));
}

// The rows keep the teachers' wishes from the document through saves and rebuilds; a removed
// level takes its wishes along.
TEST_F(DocumentsContraintes, LesVoeuxSuiventLaGrille) {
    Valeur livre = Valeur::parse(document_livre());
    // The zero is there on purpose: it has to be kept like the 2 and not treated as an absent
    // wish.
    livre["enseignants"]["Martin"]["voeux"] = Valeur::parse(R"({"3e": 2, "6e": 0})");
    auto* fenetre = ouvrir(livre);
    taper(ligne(fenetre, "Martin").hsa.widget(), "1.5");
    cliquer(fenetre->parent, "💾 Sauvegarder");
    const Valeur ecrit = document::lire_fichier(chemin);
    EXPECT_EQ(ecrit["enseignants"]["Martin"]["voeux"], livre["enseignants"]["Martin"]["voeux"]);
    EXPECT_EQ(std::prev(ecrit["enseignants"]["Martin"].end()).key(), "voeux");
    // A teacher without wishes gets no empty key.
    EXPECT_FALSE(ecrit["enseignants"]["Roux"].contains("voeux"));

    // Index 3 is the fourth level, "3e", one of the two that Martin has a wish for. The queued
    // answer confirms the removal, after which {"3e": 2, "6e": 0} is reduced to {"6e": 0}.
    fenetre->combo_supprimer_niveau->setCurrentIndex(3);
    dialogues.reponses = {true};
    fenetre->supprimer_niveau();
    ASSERT_EQ(fenetre->niveaux_liste, (std::vector<std::string>{"6e", "5e", "4e"}));
    EXPECT_EQ(ligne(fenetre, "Martin").voeux, (moteur::VoeuxEnseignant{{"6e", 0}}));
    EXPECT_EQ(fenetre->lignes_saisie().chercher("Martin")->voeux,
              (moteur::VoeuxEnseignant{{"6e", 0}}));
}

TEST_F(DocumentsContraintes, EchecDEcritureSansDommage) {
    auto* fenetre = ouvrir_texte(document_livre());
    const auto bloquant = ecrire("bloquant", "contenu d'avant");
    // "bloquant" is a plain file used here as a folder, so nothing can be created under it and the
    // write fails. Only this window is redirected; the main window keeps chemin, as checked below.
    fenetre->fichier_preferences = bloquant / "preferences.json";
    taper(ligne(fenetre, "Martin").hp.widget(), "17");
    fenetre->statusbar->setText("avant");
    dialogues.appels.clear();
    fenetre->sauvegarder_preferences();
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    EXPECT_TRUE(dialogues.dernier().texte.startsWith(u("Erreur lors de la sauvegarde : ")))
        << dialogues.dernier().texte.toStdString();
    // Some reason must follow the prefix; its wording is left open.
    EXPECT_GT(dialogues.dernier().texte.size(), QString("Erreur lors de la sauvegarde : ").size());
    EXPECT_EQ(fenetre->statusbar->text(), "avant");
    EXPECT_EQ(lire(bloquant), "contenu d'avant");
    // No temporary or partial file may remain after the failure.
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"bloquant", "preferences.json"}));
    EXPECT_EQ(principale->fichier_preferences, chemin);
    // What the synchronisation stored stays.
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire.first, 17.0);
}

// A read-only document (0444) is not replaced, whoever runs the program: the save fails with
// its reason and the file stays byte for byte.
TEST_F(DocumentsContraintes, UnDocumentEnLectureSeuleNEstPasRemplace) {
    auto* fenetre = ouvrir_texte(document_livre());
    const std::string avant = lire(chemin);
    // By default std::filesystem::permissions replaces the whole set of bits, so the write
    // permissions are gone for the owner too.
    std::filesystem::permissions(chemin, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    taper(ligne(fenetre, "Martin").hp.widget(), "17");
    dialogues.appels.clear();
    fenetre->sauvegarder_preferences();
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.dernier().texte,
              QString::fromStdString("Erreur lors de la sauvegarde : Impossible d'écrire dans " +
                                     chemin.string() + " : permission refusée"));
    EXPECT_EQ(lire(chemin), avant);
    // The folder is listed as well, because a leftover next to the intact document would also be
    // damage.
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"preferences.json"}));
}

TEST_F(DocumentsContraintes, APropos) {
    auto* fenetre = ouvrir(enseignants_a(1, "18", "0"));
    // The first entry of the second menu of the bar, reached by position.
    fenetre->parent->menuBar()->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("information: À propos | Saisie des contraintes - v2.1\n\n\n\n\n\n"
                            "Langage : C++ / Qt 6")});
}

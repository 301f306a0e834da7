// The meeting tools of the results window: kept distributions (retain, rename, delete, their
// state after a new search, the main window's list), the comparison, the workbook, and what
// helps read the synthesis and the counts. Over a real search of a small department.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <sstream>

#include "dialogues_scriptes.h"
#include "document/preferences.h"
#include "document/retenues.h"
#include "interface/carnet_retenues.h"
#include "interface/dialogue_comparaison.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "interface/liste_retenues.h"
#include "interface/retenues_resultats.h"
#include "interface/tri_resultats.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/recherche.h"
#include "moteur/vue/rang_solution.h"
#include "outils.h"
#include "support/fichiers.h"

namespace {

// A may take two groups of 6e or the 5e, never one 6e (its 9 hours) and never the 4e: its 6e
// cell reads "0 ou 2" and its 4e cell is forbidden.
const char* const DEPARTEMENT = R"({
    "etablissement": "Collège Est",
    "matiere": "Maths",
    "niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 9, "groupes": 1, "max_par_enseignant": 1},
        {"nom": "4e", "heures": 4.5, "groupes": 1, "max_par_enseignant": 1}],
    "enseignants_liste": ["A", "B", "C"],
    "enseignants": {"A": {"hp": "9", "hsa": "0"}, "B": {"hp": "9", "hsa": "0"},
                    "C": {"hp": "9", "hsa": "4.5"}}
})";

class RetenuesFenetre : public TestFenetre {
  protected:
    void SetUp() override {
        TestFenetre::SetUp();
        texte_initial = document::texte_document(moteur::Valeur::parse(DEPARTEMENT));
        fichier = ecrire("preferences.json", texte_initial);
        moteur::charger_donnees(moteur::Valeur::parse(DEPARTEMENT));
        for (const auto& e : moteur::etat().enseignants) {
            for (const auto& n : moteur::etat().niveaux) contraintes[e][n] = {};
            souhaits[e] = std::nullopt;
            limites[e] = std::nullopt;
        }
        contraintes["A"]["4e"].max = 0;
        solutions = moteur::rechercher_solutions(contraintes, souhaits, limites);
        for (std::uint64_t i = 0; i < solutions.size(); ++i) toutes.push_back(solutions[i]);
        ASSERT_GT(toutes.size(), 4u);
        carnet.fichier = [this] { return std::optional(fichier); };
    }

    std::unique_ptr<FenetreResultats> ouvrir() {
        auto f = std::make_unique<FenetreResultats>(nullptr, dialogues, solutions, contraintes,
                                                    souhaits, limites, "Collège Est", "Maths");
        f->retenues->utiliser(carnet);
        attendre_taches();
        return f;
    }

    // Keeps the solution shown under `nom`.
    void retenir(FenetreResultats& f, const QString& nom) {
        dialogues.saisies.push_back(nom);
        QTest::mouseClick(f.retenues->btn_retenir, Qt::LeftButton);
    }

    std::vector<document::RepartitionRetenue> retenues_du_fichier() const {
        return document::lire_retenues(document::lire_fichier(fichier));
    }

    // The position of a solution in the search's canonical list, from 1.
    std::size_t rang(const moteur::Solution& s) const {
        for (std::size_t i = 0; i < toutes.size(); ++i)
            if (moteur::memes_groupes(toutes[i], s)) return i + 1;
        return 0;
    }

    std::string texte_initial;
    std::filesystem::path fichier;
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    moteur::ListeSolutions solutions;
    std::vector<moteur::Solution> toutes;
    DialoguesScriptes dialogues;
    CarnetRetenues carnet;
};

}  // namespace

// "⭐ Retenir" proposes a name, keeps the solution shown with the pins and order in force, and
// writes only the key into the document file, at once.
TEST_F(RetenuesFenetre, RetenirEcritLaCleEtRienDAutre) {
    auto f = ouvrir();
    EXPECT_TRUE(f->retenues->liste->isHidden());
    f->fixer({"C", "4e", 1});
    attendre_taches();
    f->trier(moteur::Tri::niveaux);
    attendre_taches();
    f->aller_suivant();
    const moteur::Solution montree = f->solution_affichee();
    retenir(*f, QString::fromUtf8("Proposition A"));

    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.dernier().genre, "saisie");
    EXPECT_EQ(dialogues.dernier().titre, QString::fromUtf8("⭐ Retenir"));
    EXPECT_EQ(dialogues.dernier().nom_propose, "Proposition A");
    const auto lues = retenues_du_fichier();
    ASSERT_EQ(lues.size(), 1u);
    EXPECT_EQ(lues[0].nom, "Proposition A");
    EXPECT_TRUE(moteur::memes_groupes(lues[0].repartition, montree));
    EXPECT_EQ(lues[0].fixations, (std::vector<moteur::Fixation>{{"C", "4e", 1}}));
    EXPECT_EQ(lues[0].criteres, std::vector{moteur::Tri::niveaux});
    // Nothing else of the file changed.
    auto document = document::lire_fichier(fichier);
    document.erase(document::CLE_RETENUES);
    EXPECT_EQ(document::texte_document(document), texte_initial);

    ASSERT_EQ(f->retenues->liste->count(), 1);
    EXPECT_FALSE(f->retenues->liste->isHidden());
    EXPECT_EQ(f->retenues->liste->item(0)->text(),
              QString::fromUtf8("⭐ Proposition A — solution n° %1 sur %2")
                  .arg(rang(montree))
                  .arg(toutes.size()));

    // The next one is proposed "Proposition B".
    retenir(*f, QString::fromUtf8("Proposition B"));
    EXPECT_EQ(dialogues.dernier().nom_propose, "Proposition B");
    EXPECT_EQ(retenues_du_fichier().size(), 2u);
}

// Under an order of several criteria, "⭐ Retenir" keeps them all, in order: the first as "tri",
// the others as "puis_par". "↩️ Reprendre" (or a double click) brings its pins back and every
// criterion into "Trier par" and "puis par", and shows it where it was.
TEST_F(RetenuesFenetre, RetenirEtReprendreTousLesCriteres) {
    auto f = ouvrir();
    auto& puis = f->criteres_tri->listes_puis_par;
    f->fixer({"C", "4e", 1});
    attendre_taches();
    choisir_critere(f->combo_tri, moteur::Tri::equilibre);
    choisir_critere(puis[0], moteur::Tri::niveaux);
    const std::vector<moteur::Tri> ordre{moteur::Tri::equilibre, moteur::Tri::niveaux};
    ASSERT_EQ(f->vue.criteres(), ordre);
    ASSERT_GT(f->vue.size(), 2);
    f->aller_suivant();
    const moteur::Solution montree = f->solution_affichee();
    retenir(*f, "Proposition A");
    const auto lues = retenues_du_fichier();
    ASSERT_EQ(lues.size(), 1u);
    EXPECT_EQ(lues[0].criteres, ordre);
    const moteur::Valeur cle = document::lire_fichier(fichier).at(document::CLE_RETENUES).at(0);
    EXPECT_EQ(cle.at("tri"), "equilibre");
    EXPECT_EQ(cle.at("puis_par"), moteur::Valeur::parse(R"(["niveaux"])"));

    const auto reprendre = [&](bool double_clic) {
        // Elsewhere first: no pin, the search's order, the first solution.
        f->retirer_fixations();
        attendre_taches();
        choisir_critere(f->combo_tri, moteur::Tri::canonique);
        ASSERT_TRUE(f->vue.criteres().empty());
        ASSERT_TRUE(f->vue.fixations().empty());
        f->retenues->liste->clearSelection();
        EXPECT_FALSE(f->retenues->btn_reprendre->isEnabled());
        QListWidgetItem* item = f->retenues->liste->item(0);
        item->setSelected(true);
        EXPECT_TRUE(f->retenues->btn_reprendre->isEnabled());
        if (double_clic)
            emit f->retenues->liste->itemDoubleClicked(item);
        else
            QTest::mouseClick(f->retenues->btn_reprendre, Qt::LeftButton);
        attendre_taches();
        EXPECT_EQ(f->vue.criteres(), ordre);
        EXPECT_EQ(f->vue.fixations(), (std::vector<moteur::Fixation>{{"C", "4e", 1}}));
        EXPECT_EQ(f->combo_tri->currentText(),
                  QString::fromUtf8("Heures supplémentaires les mieux réparties"));
        EXPECT_EQ(puis[0]->currentText(), "Moins de niveaux par enseignant");
        EXPECT_TRUE(puis[1]->isEnabled());
        EXPECT_EQ(puis[1]->currentText(), QString::fromUtf8("—"));
        EXPECT_EQ(f->liste_fixations->count(), 1);
        EXPECT_TRUE(moteur::memes_groupes(f->solution_affichee(), montree));
        EXPECT_EQ(f->entry_index->text(), "2");
        EXPECT_TRUE(f->label_critere->text().startsWith(QString::fromUtf8("Critères : ")))
            << f->label_critere->text().toStdString();
    };
    reprendre(false);
    reprendre(true);
    // Only the name was asked for: nothing to warn about.
    EXPECT_EQ(dialogues.appels.size(), 1) << dialogues.resume().join('\n').toStdString();
}

// A kept distribution that is no longer a solution: its pins and order come back, the first
// solution is shown and the user is told.
TEST_F(RetenuesFenetre, ReprendreUneRepartitionQuiNEstPlusUneSolution) {
    moteur::Solution mauvaise = toutes[0];
    mauvaise["A"] = moteur::AffectationEnseignant{{"6e", 1}, {"5e", 0}, {"4e", 0}};
    document::enregistrer_retenues(fichier, {{"Mauvaise", mauvaise, {}, {moteur::Tri::niveaux}}});
    carnet.prendre_du_document(document::lire_fichier(fichier));
    auto f = ouvrir();
    f->retenues->liste->setCurrentRow(0);
    QTest::mouseClick(f->retenues->btn_reprendre, Qt::LeftButton);
    attendre_taches();
    EXPECT_EQ(f->vue.criteres(), std::vector{moteur::Tri::niveaux});
    EXPECT_EQ(f->entry_index->text(), "1");
    EXPECT_EQ(dialogues.resume(),
              QStringList{QString::fromUtf8(
                  "avertissement: Attention | « Mauvaise » n'est pas parmi les solutions "
                  "affichées avec ces fixations et ce tri : la première est affichée.")});
}

// Renaming refuses a name already taken (and asks again with what was typed); deleting the
// last one gives back the file exactly as it was.
TEST_F(RetenuesFenetre, RenommerEtSupprimer) {
    auto f = ouvrir();
    retenir(*f, "Proposition A");
    f->aller_suivant();
    retenir(*f, "Proposition B");
    dialogues.appels.clear();

    f->retenues->liste->setCurrentRow(1);
    dialogues.saisies = {QString(" Proposition A "), QString("Finale")};
    QTest::mouseClick(f->retenues->btn_renommer, Qt::LeftButton);
    EXPECT_EQ(dialogues.resume(),
              QStringList({"saisie: Renommer | Nom de la répartition :",
                           QString::fromUtf8("avertissement: Attention | Une répartition retenue "
                                             "s'appelle déjà « Proposition A »."),
                           "saisie: Renommer | Nom de la répartition :"}));
    EXPECT_EQ(dialogues.appels[0].nom_propose, "Proposition B");
    EXPECT_EQ(dialogues.appels[2].nom_propose, " Proposition A ");
    auto lues = retenues_du_fichier();
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[1].nom, "Finale");

    // "Non" keeps it; "Oui" deletes it.
    f->retenues->liste->setCurrentRow(0);
    dialogues.reponses = {false};
    QTest::mouseClick(f->retenues->btn_supprimer, Qt::LeftButton);
    EXPECT_EQ(dialogues.dernier().texte,
              QString::fromUtf8("Supprimer la répartition retenue « Proposition A » ?"));
    EXPECT_EQ(retenues_du_fichier().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        f->retenues->liste->setCurrentRow(0);
        dialogues.reponses = {true};
        QTest::mouseClick(f->retenues->btn_supprimer, Qt::LeftButton);
    }
    EXPECT_EQ(f->retenues->liste->count(), 0);
    EXPECT_EQ(support::lire_fichier(fichier), texte_initial);
}

// Without a document file, the user chooses where the department goes, with its kept
// distribution; later ones go into that file without asking.
TEST_F(RetenuesFenetre, SansFichierDemandeOuEnregistrer) {
    FenetreResultats f(nullptr, dialogues, solutions, contraintes, souhaits, limites, "Collège Est",
                       "Maths");
    attendre_taches();
    const auto nouveau = dossier / "reunion.json";
    dialogues.fichiers = {QString::fromStdString(nouveau.string())};
    retenir(f, "Proposition A");
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.dernier().genre, "enregistrer");
    EXPECT_EQ(dialogues.dernier().titre, QString::fromUtf8("Enregistrer les préférences sous..."));
    const auto document = document::lire_fichier(nouveau);
    EXPECT_EQ(document.at("matiere"), "Maths");
    EXPECT_EQ(document::lire_retenues(document).size(), 1u);
    // The department reads back as it was searched.
    moteur::charger_donnees(document);
    EXPECT_EQ(moteur::etat().enseignants, (std::vector<std::string>{"A", "B", "C"}));

    f.aller_suivant();
    retenir(f, "Proposition B");
    EXPECT_EQ(dialogues.appels.size(), 3);
    EXPECT_EQ(document::lire_retenues(document::lire_fichier(nouveau)).size(), 2u);
}

// The main window lists the document's kept distributions; after a search, each says whether
// it is still a solution (its rank) or which constraint it breaks; the results window shows
// the same.
TEST_F(RetenuesFenetre, ValiditeApresUneNouvelleRecherche) {
    const moteur::Solution bonne = toutes[3];
    moteur::Solution mauvaise = toutes[0];
    mauvaise["A"] = moteur::AffectationEnseignant{{"6e", 1}, {"5e", 0}, {"4e", 0}};
    document::enregistrer_retenues(fichier,
                                   {{"Bonne", bonne, {}, {}}, {"Mauvaise", mauvaise, {}, {}}});
    FenetrePrincipale principale(dialogues, {fichier});
    const QTreeWidget* liste = principale.liste_retenues->tree;
    EXPECT_FALSE(principale.liste_retenues->isHidden());
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    EXPECT_EQ(liste->topLevelItem(0)->text(0), "Bonne");
    EXPECT_EQ(liste->topLevelItem(0)->text(1), QString::fromUtf8("à vérifier par une recherche"));

    principale.set_solutions(solutions, contraintes, souhaits, limites);
    EXPECT_EQ(liste->topLevelItem(0)->text(1),
              QString::fromUtf8("✅ solution n° 4 sur %1").arg(toutes.size()));
    EXPECT_TRUE(liste->topLevelItem(1)->text(1).startsWith(
        QString::fromUtf8("⚠️ ne respecte plus les contraintes : ")));
    EXPECT_TRUE(liste->topLevelItem(1)->text(1).contains("A"));

    principale.ouvrir_resultats();

    attendre_taches();
    auto* resultats = principale.findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    ASSERT_EQ(resultats->retenues->liste->count(), 2);
    EXPECT_EQ(resultats->retenues->liste->item(0)->text(),
              QString::fromUtf8("⭐ Bonne — solution n° 4 sur %1").arg(toutes.size()));
    EXPECT_TRUE(resultats->retenues->liste->item(1)->text().startsWith(
        QString::fromUtf8("⚠️ Mauvaise — ne respecte plus les contraintes : ")));
    resultats->close();
}

// The comparison highlights exactly the cells where the distributions compared disagree.
TEST_F(RetenuesFenetre, ComparerSurligneExactementCeQuiDiffere) {
    auto f = ouvrir();
    retenir(*f, "Proposition A");
    f->aller_dernier();
    retenir(*f, "Proposition B");
    f->aller_premier();
    QTest::mouseClick(f->retenues->btn_comparer, Qt::LeftButton);
    auto* dialogue = f->findChild<DialogueComparaison*>();
    ASSERT_NE(dialogue, nullptr);
    // Nothing selected: the solution on screen and the first kept one.
    EXPECT_EQ(dialogue->choisis(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(dialogue->combos[0]->currentText(), QString::fromUtf8("Solution n° 1"));

    const auto& niveaux = moteur::etat().niveaux;
    const int groupe = static_cast<int>(niveaux.size()) + 2;
    for (const std::vector<std::size_t>& choix :
         {std::vector<std::size_t>{1, 2}, std::vector<std::size_t>{0, 1, 2}}) {
        dialogue->choisir(choix);
        std::vector<moteur::Solution> comparees;
        const moteur::Solution candidats[] = {toutes[0], toutes[0], toutes.back()};
        for (const auto i : choix) comparees.push_back(candidats[i]);
        ASSERT_EQ(dialogue->table->columnCount(), 1 + groupe * static_cast<int>(choix.size()));
        EXPECT_EQ(dialogue->table->item(0, 1 + groupe)->text(),
                  QString::fromStdString(dialogue->comparaison().noms[1]));
        const auto& enseignants = moteur::etat().enseignants;
        for (std::size_t e = 0; e < enseignants.size(); ++e) {
            const int ligne = DialogueComparaison::LIGNES_ENTETE + static_cast<int>(e);
            EXPECT_EQ(dialogue->table->item(ligne, 0)->text(),
                      QString::fromStdString(enseignants[e]));
            bool heures_differentes = false;
            for (std::size_t c = 0; c < comparees.size(); ++c) {
                for (std::size_t n = 0; n < niveaux.size(); ++n) {
                    bool differe = false;
                    for (const auto& autre : comparees)
                        differe |= groupes(autre, enseignants[e], niveaux[n]) !=
                                   groupes(comparees[0], enseignants[e], niveaux[n]);
                    heures_differentes |= differe;
                    const auto* item = dialogue->table->item(
                        ligne, 1 + static_cast<int>(c) * groupe + static_cast<int>(n));
                    EXPECT_EQ(item->text().toLongLong(),
                              groupes(comparees[c], enseignants[e], niveaux[n]));
                    EXPECT_EQ(item->background().style() != Qt::NoBrush, differe)
                        << enseignants[e] << " " << niveaux[n] << " " << c;
                }
            }
        }
    }
}

// The comparison prints with Ctrl+P and exports to a PDF named after what it compares.
TEST_F(RetenuesFenetre, ComparaisonImprimeeEtEnPdf) {
    auto f = ouvrir();
    retenir(*f, "Proposition A");
    f->aller_dernier();
    QTest::mouseClick(f->retenues->btn_comparer, Qt::LeftButton);
    auto* dialogue = f->findChild<DialogueComparaison*>();
    ASSERT_NE(dialogue, nullptr);
    dialogues.appels.clear();
    const auto pdf = dossier / "comparaison.pdf";
    dialogues.fichiers = {QString::fromStdString(pdf.string())};
    QTest::mouseClick(dialogue->btn_pdf, Qt::LeftButton);
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_TRUE(dialogues.appels[0].nom_propose.startsWith("Maths_"));
    EXPECT_TRUE(dialogues.appels[0].nom_propose.endsWith(
        QString::fromUtf8("_Comparaison Solution n 5 Proposition A.pdf")
            .replace("5", QString::number(f->index_actuel + 1))));
    EXPECT_EQ(support::lire_fichier(pdf).substr(0, 5), "%PDF-");

    dialogue->show();
    dialogue->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogue));
    QTest::keyClick(dialogue, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogues.dernier().genre, "imprimer");
    dialogue->close();
}

// The workbook of the view and the kept distributions.
TEST_F(RetenuesFenetre, ExporterTableur) {
    auto f = ouvrir();
    retenir(*f, "Proposition A");
    const auto classeur = dossier / "reunion.xlsx";
    dialogues.fichiers = {QString::fromStdString(classeur.string())};
    QTest::mouseClick(f->btn_tableur, Qt::LeftButton);
    EXPECT_EQ(dialogues.appels[1].titre, "Exporter en tableur");
    EXPECT_TRUE(dialogues.appels[1].nom_propose.endsWith(".xlsx"));
    EXPECT_EQ(dialogues.resume().last(),
              QString::fromUtf8("information: Export terminé | Export terminé : reunion.xlsx"));
    EXPECT_EQ(support::lire_fichier(classeur).substr(0, 2), "PK");
}

// The synthesis lists the values when the range has holes, greys what the user's constraints
// forbid, and says so in a legend, with the hint as a line of text.
TEST_F(RetenuesFenetre, LegendeEtValeursPossibles) {
    auto f = ouvrir();
    const auto* a_6e = f->table_synthese->item(0, 0);
    EXPECT_EQ(a_6e->text(), QString::fromUtf8("0 ou 2"));
    const auto* a_4e = f->table_synthese->item(0, 2);
    EXPECT_EQ(a_4e->text(), "0");
    EXPECT_FALSE(a_4e->font().bold());
    EXPECT_EQ(a_4e->background().color(), QColor(0xee, 0xee, 0xee));
    const auto* legende = f->findChild<QLabel*>("legende_synthese");
    ASSERT_NE(legende, nullptr);
    for (const char* partie :
         {"imposé par les contraintes", "interdit par vos contraintes", "fixé par vous"})
        EXPECT_TRUE(legende->text().contains(QString::fromUtf8(partie))) << partie;
    const auto* astuce = f->findChild<QLabel*>("astuce_synthese");
    ASSERT_NE(astuce, nullptr);
    EXPECT_FALSE(astuce->isHidden());
    EXPECT_EQ(astuce->text(),
              QString::fromUtf8("Clic droit sur une case pour fixer un nombre de groupes"));
}

// A pinned cell's menu offers every value it would have without its pin: re-pinning is one
// step.
TEST_F(RetenuesFenetre, RefixerDepuisUneCaseFixee) {
    auto f = ouvrir();
    std::map<std::int64_t, int> comptes;
    for (const auto& s : toutes) ++comptes[groupes(s, "A", "6e")];
    ASSERT_EQ(comptes.size(), 2u);
    f->fixer({"A", "6e", 0});
    attendre_taches();
    const auto menu = f->menu_case(0, 0);
    QStringList textes;
    for (const auto* action : menu->actions())
        if (!action->isSeparator()) textes << action->text();
    EXPECT_EQ(
        textes,
        QStringList({QString::fromUtf8("Fixer à 0 groupe(s) : %1 solution(s)").arg(comptes[0]),
                     QString::fromUtf8("Fixer à 2 groupe(s) : %1 solution(s)").arg(comptes[2]),
                     "Retirer la fixation"}));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger();
    attendre_taches();
    EXPECT_EQ(f->vue.fixations(), (std::vector<moteur::Fixation>{{"A", "6e", 2}}));
    EXPECT_EQ(f->label_total->text(), QString("/ %1").arg(comptes[2]));
}

// Sorted, the solution shown says its criterion's value and where it stands in its tie.
TEST_F(RetenuesFenetre, LigneDuCritere) {
    auto f = ouvrir();
    EXPECT_TRUE(f->label_critere->isHidden());
    std::map<std::int64_t, int> par_valeur;
    for (const auto& s : toutes) {
        std::int64_t niveaux = 0;
        for (const auto& [nom, grp] : s) niveaux += moteur::nb_niveaux_utilises(grp);
        ++par_valeur[niveaux];
    }
    const auto [meilleure, nombre] = *par_valeur.begin();
    ASSERT_GE(nombre, 2);
    f->trier(moteur::Tri::niveaux);
    attendre_taches();
    EXPECT_FALSE(f->label_critere->isHidden());
    EXPECT_EQ(f->label_critere->text(),
              QString::fromUtf8("Critère : %1 niveaux — 1re des %2 solutions à ce niveau")
                  .arg(meilleure)
                  .arg(nombre));
    f->aller_suivant();
    EXPECT_EQ(f->label_critere->text(),
              QString::fromUtf8("Critère : %1 niveaux — 2e des %2 solutions à ce niveau")
                  .arg(meilleure)
                  .arg(nombre));
    f->trier(moteur::Tri::canonique);
    attendre_taches();
    EXPECT_TRUE(f->label_critere->isHidden());
}

// A count of 69 digits is shown rounded, whole in the tooltip; in a narrow window the school
// and subject give way, never the count.
TEST_F(RetenuesFenetre, NombresJamaisCoupes) {
    const std::string nombre = "227" + std::string(66, '0');
    FenetreResultats f(nullptr, dialogues, solutions_en_nombre(nombre.c_str(), toutes[0]),
                       contraintes, souhaits, limites,
                       "Collège et lycée Jean-Baptiste Poquelin de la Haute-Vallée", "Maths");
    attendre_taches();
    const QString compte = QString::fromUtf8("2,27 × 10⁶⁸ solution(s) trouvée(s)");
    EXPECT_EQ(f.label_titre->toolTip(), QString::fromStdString(nombre + " solution(s) trouvée(s)"));
    f.resize(900, 500);
    f.show();
    QApplication::processEvents();
    const QString texte = f.label_titre->text();
    EXPECT_TRUE(texte.endsWith(compte)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QString::fromUtf8("…"))) << texte.toStdString();
    EXPECT_LE(f.label_titre->fontMetrics().horizontalAdvance(texte),
              f.label_titre->contentsRect().width());
    f.resize(1600, 650);
    QApplication::processEvents();
    EXPECT_EQ(f.label_titre->text(),
              QString::fromUtf8("Collège et lycée Jean-Baptiste Poquelin de la Haute-Vallée - "
                                "Maths - ") +
                  compte);
    f.close();
}

// A document without kept distributions: nothing more in the main window nor in the results
// window's list.
TEST_F(RetenuesFenetre, SansRetenueRienDeNouveau) {
    FenetrePrincipale principale(dialogues, {fichier});
    EXPECT_TRUE(principale.liste_retenues->isHidden());
    principale.set_solutions(solutions, contraintes, souhaits, limites);
    EXPECT_TRUE(principale.liste_retenues->isHidden());
    principale.ouvrir_resultats();
    attendre_taches();
    auto* resultats = principale.findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    EXPECT_TRUE(resultats->retenues->liste->isHidden());
    EXPECT_FALSE(resultats->retenues->btn_comparer->isEnabled());
    resultats->close();
}

// From the main window without a document file: the file chosen for the first kept
// distribution becomes the current document.
TEST_F(RetenuesFenetre, PremierFichierDevientLeDocumentCourant) {
    FenetrePrincipale principale(dialogues, {});
    ASSERT_FALSE(principale.fichier_preferences);
    moteur::charger_donnees(moteur::Valeur::parse(DEPARTEMENT));
    principale.set_solutions(solutions, contraintes, souhaits, limites);
    principale.ouvrir_resultats();
    attendre_taches();
    auto* resultats = principale.findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    const auto nouveau = dossier / "equipe.json";
    dialogues.fichiers = {QString::fromStdString(nouveau.string())};
    retenir(*resultats, "Proposition A");
    resultats->close();
    EXPECT_EQ(principale.fichier_preferences, nouveau);
    EXPECT_EQ(principale.statusbar->text(),
              QString::fromUtf8("✅ Préférences sauvegardées dans equipe.json"));
    ASSERT_EQ(principale.liste_retenues->tree->topLevelItemCount(), 1);
    EXPECT_EQ(principale.liste_retenues->tree->topLevelItem(0)->text(1),
              QString::fromUtf8("✅ solution n° 1 sur %1").arg(toutes.size()));
}

// The results window's synthesis, pins and sorting, over a real search of a small department;
// what the window shows is checked against the whole list of solutions counted here.
#include <QAction>
#include <QApplication>
#include <QClipboard>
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
#include "interface/fenetre_resultats.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "outils.h"
#include "petit_departement.h"
#include "support/fichiers.h"

namespace {

class ExplorationResultats : public TestFenetre, protected PetitDepartement {
  protected:
    void SetUp() override {
        TestFenetre::SetUp();
        charger();
        ASSERT_GT(toutes.size(), 10u);
    }

    std::unique_ptr<FenetreResultats> ouvrir() {
        auto fenetre = std::make_unique<FenetreResultats>(
            nullptr, dialogues, solutions, contraintes, souhaits, limites, "Collège Est", "Maths");
        attendre_taches();
        return fenetre;
    }

    // The cell of the detail table: the solution shown, teacher row, level column.
    static int detail(const FenetreResultats& f, int ligne, int niveau) {
        return f.tree->topLevelItem(ligne)->text(1 + niveau).toInt();
    }

    DialoguesScriptes dialogues;
};

}  // namespace

// One row per teacher (the engine's order), one column per level; each cell the range of the
// teacher's groups over all solutions, its tooltip the count of each value, forced cells bold.
TEST_F(ExplorationResultats, SyntheseCommeLaListeEntiere) {
    auto f = ouvrir();
    const auto& e = moteur::etat().enseignants;
    const auto& n = moteur::etat().niveaux;
    ASSERT_EQ(f->table_synthese->rowCount(), 3);
    ASSERT_EQ(f->table_synthese->columnCount(), 3);
    EXPECT_EQ(f->table_synthese->verticalHeaderItem(0)->text(), "B");
    EXPECT_EQ(f->table_synthese->horizontalHeaderItem(2)->text(), "4e");
    int forcees = 0;
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c) {
            std::map<std::int64_t, int> comptes;
            for (const auto& s : toutes) ++comptes[groupes(s, e[l], n[c])];
            const auto min = comptes.begin()->first, max = comptes.rbegin()->first;
            const QTableWidgetItem* item = f->table_synthese->item(l, c);
            const QString attendu =
                min == max ? QString::number(min)
                           : QString::number(min) + QString::fromUtf8("–") + QString::number(max);
            EXPECT_EQ(item->text(), attendu) << l << " " << c;
            // The level the constraints forbid to B is greyed rather than shown as forced.
            const bool interdite = e[l] == "B" && n[c] == "4e";
            EXPECT_EQ(item->font().bold(), min == max && !interdite) << l << " " << c;
            EXPECT_EQ(item->background().color() == QColor(0xee, 0xee, 0xee), interdite)
                << l << " " << c;
            forcees += min == max;
            QStringList infobulle{QString::fromStdString(e[l] + ", " + n[c])};
            for (const auto& [g, nombre] : comptes)
                infobulle << QString::number(g) + " groupe(s) : " + QString::number(nombre) +
                                 " solution(s)";
            EXPECT_EQ(item->toolTip(), infobulle.join('\n')) << l << " " << c;
        }
    EXPECT_GT(forcees, 0);
    EXPECT_LT(forcees, 9);
}

// A value pinned from a cell's menu: the heading, the count, the browsed solutions, the
// synthesis and the list of pins follow; removing the pin gives the window back as it opened.
TEST_F(ExplorationResultats, FixerDepuisLaSyntheseEtRetirer) {
    auto f = ouvrir();
    const QString titre_initial = f->label_titre->text();
    EXPECT_EQ(titre_initial,
              QString::number(toutes.size()).prepend(QString::fromUtf8("Collège Est - Maths - ")) +
                  QString::fromUtf8(" solution(s) trouvée(s)"));
    // A (row 1), 6e (column 0): one entry per value, with its count.
    std::map<std::int64_t, int> comptes;
    for (const auto& s : toutes) ++comptes[groupes(s, "A", "6e")];
    ASSERT_GT(comptes.size(), 1u);
    auto menu = f->menu_case(1, 0);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(comptes.size()));
    const auto [valeur, nombre] = *comptes.rbegin();
    EXPECT_EQ(actions.last()->text(),
              QString::fromUtf8("Fixer à %1 groupe(s) : %2 solution(s)").arg(valeur).arg(nombre));
    actions.last()->trigger();
    attendre_taches();

    EXPECT_EQ(f->label_titre->text(),
              QString::fromUtf8("Collège Est - Maths - %1 solution(s) sur %2")
                  .arg(nombre)
                  .arg(toutes.size()));
    EXPECT_EQ(f->label_total->text(), QString("/ %1").arg(nombre));
    ASSERT_EQ(f->liste_fixations->count(), 1);
    EXPECT_EQ(f->liste_fixations->item(0)->text(),
              QString::fromUtf8("A, %1 groupe(s) de 6e").arg(valeur));
    EXPECT_EQ(f->table_synthese->item(1, 0)->text(), QString::number(valeur));
    EXPECT_TRUE(f->table_synthese->item(1, 0)->font().bold());
    EXPECT_TRUE(f->table_synthese->item(1, 0)->toolTip().endsWith(QString::fromUtf8("📌 Fixé")));
    // Every solution browsed has the pinned value; the last button reaches the set's last.
    for (int i = 0; i < nombre; ++i) {
        f->afficher_solution(i);
        EXPECT_EQ(detail(*f, 1, 0), valeur) << i;
    }
    EXPECT_FALSE(f->btn_suivant->isEnabled());
    f->aller_premier();
    EXPECT_EQ(f->entry_index->text(), "1");

    // The cell's menu now also removes the pin.
    menu = f->menu_case(1, 0);
    ASSERT_EQ(menu->actions().last()->text(), QString::fromUtf8("Retirer la fixation"));
    menu->actions().last()->trigger();
    attendre_taches();
    EXPECT_EQ(f->label_titre->text(), titre_initial);
    EXPECT_EQ(f->liste_fixations->count(), 0);
    EXPECT_FALSE(f->btn_retirer_fixations->isEnabled());

    // Two pins, one removed from the list, then all.
    f->fixer({"A", "6e", valeur});
    attendre_taches();
    f->fixer({"C", "4e", 1});
    attendre_taches();
    ASSERT_EQ(f->liste_fixations->count(), 2);
    f->liste_fixations->setCurrentRow(0);
    ASSERT_TRUE(f->btn_retirer_fixation->isEnabled());
    QTest::mouseClick(f->btn_retirer_fixation, Qt::LeftButton);
    attendre_taches();
    ASSERT_EQ(f->liste_fixations->count(), 1);
    EXPECT_EQ(f->liste_fixations->item(0)->text(), QString::fromUtf8("C, 1 groupe(s) de 4e"));
    f->fixer({"A", "6e", valeur});
    attendre_taches();
    QTest::mouseClick(f->btn_retirer_fixations, Qt::LeftButton);
    attendre_taches();
    EXPECT_EQ(f->liste_fixations->count(), 0);
    EXPECT_EQ(f->label_titre->text(), titre_initial);
    EXPECT_EQ(f->label_total->text(), QString("/ %1").arg(toutes.size()));
}

// "Trier par": the solutions browsed in ascending number of levels per teacher (the NbNiv
// column added up), the first one at the least over all solutions; back to the search order.
TEST_F(ExplorationResultats, TrierParLeMenuDeroulant) {
    auto f = ouvrir();
    ASSERT_EQ(f->combo_tri->count(), 3);
    EXPECT_EQ(f->combo_tri->itemText(0), "Ordre de recherche");
    EXPECT_EQ(f->combo_tri->itemText(1), "Moins de niveaux par enseignant");
    EXPECT_EQ(f->combo_tri->itemText(2), QString::fromUtf8("Heures supplémentaires les mieux "
                                                           "réparties"));
    EXPECT_EQ(f->combo_tri->currentIndex(), 0);
    const auto niveaux_de = [](const moteur::Solution& s) {
        int total = 0;
        for (const auto& [nom, grp] : s)
            for (const auto& [niveau, g] : grp) total += g > 0;
        return total;
    };
    int moins = 1000;
    for (const auto& s : toutes) moins = std::min(moins, niveaux_de(s));
    const auto niveaux_affiches = [&] {
        int total = 0;
        for (int l = 0; l < f->tree->topLevelItemCount(); ++l)
            total += f->tree->topLevelItem(l)->text(f->tree->columnCount() - 1).toInt();
        return total;
    };

    f->afficher_solution(3);
    f->combo_tri->setCurrentIndex(1);
    emit f->combo_tri->activated(1);
    attendre_taches();
    EXPECT_EQ(f->vue.tri(), moteur::Tri::niveaux);
    EXPECT_EQ(f->entry_index->text(), "1");
    EXPECT_EQ(niveaux_affiches(), moins);
    int precedent = 0;
    for (int i = 0; i < f->solutions_affichees(); ++i) {
        f->afficher_solution(i);
        EXPECT_GE(niveaux_affiches(), precedent) << i;
        precedent = niveaux_affiches();
    }
    // The copy is the solution shown in the sorted order.
    f->aller_premier();
    EXPECT_TRUE(f->texte_copie().contains(
        QString::fromStdString(moteur::etat().enseignants[0] + "\t") +
        QString::number(groupes(f->vue.liste()[0], moteur::etat().enseignants[0], "6e"))));

    f->trier(moteur::Tri::canonique);
    attendre_taches();
    EXPECT_EQ(f->combo_tri->currentIndex(), 0);
    f->afficher_solution(1);
    EXPECT_EQ(detail(*f, 1, 0), groupes(toutes[1], "A", "6e"));
}

// Both exports write the pinned set in the current order, and name the sort and the pins.
TEST_F(ExplorationResultats, ExportsDeLaVue) {
    auto f = ouvrir();
    f->fixer({"C", "4e", 1});
    attendre_taches();
    f->trier(moteur::Tri::equilibre);
    attendre_taches();
    const auto txt = dossier / "vue.txt", csv = dossier / "vue.csv";
    dialogues.fichiers = {QString::fromStdString(txt.string()),
                          QString::fromStdString(csv.string())};
    f->exporter_txt();
    attendre_taches();
    f->exporter_csv();
    attendre_taches();
    const std::string nombre = nombres::entier(f->vue.size());
    const std::string texte = support::lire_fichier(txt), tableur = support::lire_fichier(csv);
    EXPECT_NE(texte.find("\nTri : Heures supplémentaires les mieux réparties\n"
                         "Fixé : C, 1 groupe(s) de 4e\n\n"),
              std::string::npos)
        << texte.substr(0, 300);
    EXPECT_NE(texte.find("Nombre total de solutions : " + nombre + "\n"), std::string::npos);
    EXPECT_NE(tableur.find("\r\nTri,Heures supplémentaires les mieux réparties\r\n"
                           "Fixé,\"C, 1 groupe(s) de 4e\"\r\n"),
              std::string::npos);
    EXPECT_NE(tableur.find("Nombre total de solutions," + nombre + "\r\n"), std::string::npos);
    // Without pins and sort, the report says nothing of them.
    f->retirer_fixations();
    attendre_taches();
    f->trier(moteur::Tri::canonique);
    attendre_taches();
    dialogues.fichiers = {QString::fromStdString(txt.string())};
    f->exporter_txt();
    attendre_taches();
    EXPECT_EQ(support::lire_fichier(txt).find("Tri :"), std::string::npos);
    EXPECT_NE(support::lire_fichier(txt).find("Nombre total de solutions : " +
                                              std::to_string(toutes.size())),
              std::string::npos);
}

// Small screens: every window fits a 1280×800 or 1366×768 laptop with its buttons and status
// bar in view; the constraints grid keeps its heading row and names' column in view while it
// scrolls; the results' detail shows its Total column with 10 levels, and a lycée's long level
// names on two lines.

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>

#include "interface/entetes_figes.h"
#include "interface/entetes_niveaux.h"
#include "interface/fenetre_resultats.h"
#include "interface/style.h"
#include "outils_contraintes.h"

namespace {

class PetitsEcrans : public TestContraintes {
  protected:
    // The test program's laptop screens (tests/interface/main.cpp), when the platform has them.
    static std::vector<QScreen*> portables() {
        std::vector<QScreen*> ecrans;
        for (QScreen* ecran : QGuiApplication::screens())
            if (ecran->name().startsWith("Portable")) ecrans.push_back(ecran);
        return ecrans;
    }

    // A department of 14 teachers on 6 levels (a benchmark instance).
    static std::string quatorze_sur_six() {
        return lire(donnees("../../bench/instances/c14_6niveaux_contraintes.json"));
    }

    // The main window started on `texte`, on `ecran`.
    void demarrer_sur(QScreen* ecran, const std::string& texte) {
        chemin = ecrire("preferences.json", texte);
        principale = std::make_unique<FenetrePrincipale>(
            dialogues, std::vector<std::filesystem::path>{chemin});
        principale->winId();
        principale->windowHandle()->setScreen(ecran);
        principale->move(ecran->availableGeometry().topLeft());
        style::tenir_dans_l_ecran(principale.get());
        principale->show();
        QCoreApplication::processEvents();
    }

    // The window, its title bar and frame included, within the screen's free area; each of its
    // buttons and its status bar inside it, at their full height.
    static void verifier(QWidget* fenetre, QScreen* ecran, QWidget* barre_etat) {
        SCOPED_TRACE(fenetre->windowTitle().toStdString() + " sur " + ecran->name().toStdString());
        QCoreApplication::processEvents();
        const QSize cadre = fenetre->size() + QSize(8, 40);
        EXPECT_LE(cadre.width(), ecran->availableGeometry().width());
        EXPECT_LE(cadre.height(), ecran->availableGeometry().height());
        QList<QWidget*> visibles;
        for (auto* bouton : fenetre->findChildren<QPushButton*>())
            if (bouton->isVisibleTo(fenetre) && bouton->window() == fenetre) visibles << bouton;
        if (barre_etat) visibles << barre_etat;
        ASSERT_FALSE(visibles.empty());
        for (QWidget* widget : visibles) {
            const QRect place(widget->mapTo(fenetre, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(fenetre->rect().contains(place))
                << widget->objectName().toStdString() << " "
                << (qobject_cast<QPushButton*>(widget)
                        ? qobject_cast<QPushButton*>(widget)->text().toStdString()
                        : std::string("barre d'état"));
            EXPECT_GE(widget->height(),
                      std::min(widget->minimumSizeHint().height(), widget->maximumHeight()));
        }
    }
};

// The position of `widget` in the scroll area's view.
QPoint dans_la_vue(QWidget* widget, const QScrollArea* zone) {
    return widget->mapTo(zone->viewport(), QPoint(0, 0));
}

// The label inside `parent` that reads `texte`.
QLabel* label(QWidget* parent, const QString& texte) {
    for (auto* l : parent->findChildren<QLabel*>())
        if (l->text() == texte) return l;
    return nullptr;
}

}  // namespace

TEST_F(PetitsEcrans, LesFenetresTiennentDansUnPortable) {
    const auto ecrans = portables();
    if (ecrans.size() < 2) GTEST_SKIP() << "écrans de portable absents de la plateforme";
    for (QScreen* ecran : ecrans) {
        demarrer_sur(ecran, quatorze_sur_six());
        verifier(principale.get(), ecran, principale->statusbar);
        auto* fenetre = ouvrir_encore();
        verifier(fenetre->parent, ecran, fenetre->statusbar);

        fenetre->lancer_recherche();
        attendre_taches();
        supprimer_fenetres_fermees();
        ASSERT_FALSE(principale->solutions.empty()) << dialogues.resume().join("\n").toStdString();
        principale->ouvrir_resultats();
        attendre_taches();
        auto* resultats = principale->findChild<FenetreResultats*>();
        ASSERT_NE(resultats, nullptr);
        verifier(resultats, ecran, nullptr);
        resultats->close();
        supprimer_fenetres_fermees();
    }
}

// On a laptop, the 14 × 6 grid scrolls both ways; the levels and the names stay in view, each
// over its column or its row, and a field reached with the keyboard is never hidden under them.
TEST_F(PetitsEcrans, LesEntetesDeLaGrilleRestentEnVue) {
    const auto ecrans = portables();
    if (ecrans.empty()) GTEST_SKIP() << "écrans de portable absents de la plateforme";
    demarrer_sur(ecrans.front(), quatorze_sur_six());
    auto* fenetre = ouvrir_encore();
    QScrollArea* zone = fenetre->canvas;
    QScrollBar* verticale = zone->verticalScrollBar();
    QScrollBar* horizontale = zone->horizontalScrollBar();
    ASSERT_GT(verticale->maximum(), 0) << "la grille tient sans défiler";
    EnTetesFiges* figes = fenetre->entetes_figes;

    // Unscrolled, each copy covers its original.
    QLabel* segpa = label(fenetre->scrollable_frame, "SEGPA");
    QLabel* leroy = label(fenetre->scrollable_frame, "Leroy");
    ASSERT_NE(segpa, nullptr);
    ASSERT_NE(leroy, nullptr);
    QLabel* segpa_fige = label(figes->ligne(), "SEGPA");
    QLabel* leroy_fige = label(figes->colonne(), "Leroy");
    ASSERT_NE(segpa_fige, nullptr);
    ASSERT_NE(leroy_fige, nullptr);
    EXPECT_EQ(dans_la_vue(segpa_fige, zone), dans_la_vue(segpa, zone));
    EXPECT_EQ(dans_la_vue(leroy_fige, zone), dans_la_vue(leroy, zone));

    // Scrolled to the far corner: the originals went out of view, the copies stay at the top
    // and at the left, over their column and their row.
    verticale->setValue(verticale->maximum());
    horizontale->setValue(horizontale->maximum());
    QCoreApplication::processEvents();
    const auto dans_la_grille = [&](QWidget* w) {
        return w->mapTo(fenetre->scrollable_frame, QPoint(0, 0));
    };
    EXPECT_LT(dans_la_vue(segpa, zone).y(), 0);
    EXPECT_EQ(dans_la_vue(segpa_fige, zone).y(), dans_la_grille(segpa).y());
    EXPECT_EQ(dans_la_vue(segpa_fige, zone).x(), dans_la_vue(segpa, zone).x());
    EXPECT_EQ(dans_la_vue(leroy_fige, zone).y(), dans_la_vue(leroy, zone).y());
    if (horizontale->maximum() > 0) {
        EXPECT_LT(dans_la_vue(leroy, zone).x(), 0);
    }
    EXPECT_EQ(dans_la_vue(leroy_fige, zone).x(), dans_la_grille(leroy).x());
    for (QWidget* bande : {figes->ligne(), figes->colonne(), figes->coin()})
        EXPECT_TRUE(bande->isVisible());
    EXPECT_NE(label(figes->coin(), "Enseignant"), nullptr);

    // A field of the first row, under the frozen row once scrolled a little, is brought below
    // it when it gets the focus.
    horizontale->setValue(0);
    verticale->setValue(std::min(verticale->maximum(), 12));
    QCoreApplication::processEvents();
    QWidget* champ = max_de(fenetre, "Martin", "6e").widget();
    champ->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(dans_la_vue(champ, zone).y(), figes->ligne()->height());
}

// A level's name on two lines is broken at the space nearest its middle.
TEST(EntetesNiveaux, UnNomSeCoupeALEspaceLePlusProcheDeSonMilieu) {
    const std::vector<std::pair<QString, QString>> cas{
        {"Tle expertes", "Tle\nexpertes"},
        {"1re spé", "1re\nspé"},
        {"Tle spé maths", "Tle spé\nmaths"},
        {"2nde", "2nde"},
    };
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(entetes_niveaux::sur_deux_lignes(nom), attendu) << nom.toStdString();
}

class DetailAuxNiveauxNombreux : public PetitsEcrans {
  protected:
    // The results window, at its default size, of one solution of Martin on the levels `noms`.
    FenetreResultats* ouvrir(const std::vector<const char*>& noms) {
        Valeur niveaux = Valeur::array();
        moteur::Solution solution;
        for (const char* nom : noms) {
            niveaux.push_back(
                Valeur{{"nom", nom}, {"heures", 4.0}, {"groupes", 1}, {"max_par_enseignant", 2}});
            solution["Martin"][nom] = 1;
        }
        const std::string heures = std::to_string(4 * noms.size() - 18);
        chemin = ecrire("preferences.json",
                        document::texte_document(document(
                            {{"Martin", Valeur{{"hp", "18"}, {"hsa", heures}}}}, niveaux)));
        principale = std::make_unique<FenetrePrincipale>(
            dialogues, std::vector<std::filesystem::path>{chemin});
        principale->set_solutions(moteur::ListeSolutions::depuis({solution}), {}, {}, {});
        principale->ouvrir_resultats();
        attendre_taches();
        auto* resultats = principale->findChild<FenetreResultats*>();
        if (!resultats) return nullptr;
        EXPECT_EQ(resultats->size(), QSize(1100, 650));
        QCoreApplication::processEvents();
        return resultats;
    }

    // The detail's Total and NbNiv columns hold their contents and end within the view.
    static void verifier_total(QTreeWidget* arbre, const QString& total) {
        const int colonne = arbre->columnCount() - 2;
        ASSERT_EQ(arbre->headerItem()->text(colonne), "Total");
        EXPECT_EQ(arbre->topLevelItem(0)->text(colonne), total);
        QHeaderView* entete = arbre->header();
        const int derniere = arbre->columnCount() - 1;
        EXPECT_LE(entete->sectionViewportPosition(derniere) + entete->sectionSize(derniere),
                  arbre->viewport()->width());
        EXPECT_GE(entete->sectionSize(colonne), arbre->fontMetrics().horizontalAdvance(total));
        EXPECT_GE(entete->sectionSize(derniere), entete->sectionSizeHint(derniere));
    }
};

// With 10 levels, the detail of the solution shows its Total column, marks included, at the
// window's default size, and the levels' names on one line.
TEST_F(DetailAuxNiveauxNombreux, LeDetailMontreSonTotalAvecDixNiveaux) {
    FenetreResultats* resultats =
        ouvrir({"6e", "5e", "4e", "3e", "2nde", "1re", "Tle", "BTS1", "BTS2", "CPGE"});
    ASSERT_NE(resultats, nullptr);
    verifier_total(resultats->tree, QString::fromUtf8("40.0h ✅"));
    EXPECT_EQ(resultats->tree->headerItem()->text(10), "CPGE");
    resultats->close();
}

// A lycée's 12 levels of long names: a name that its column would cut goes on two lines in the
// detail and in the synthesis, the whole name as the heading's tooltip; Total and NbNiv stay in
// view.
TEST_F(DetailAuxNiveauxNombreux, LesNomsLongsDesNiveauxPassentSurDeuxLignes) {
    const std::vector<const char*> noms{"2nde",      "1re spé",    "1re STMG",     "1re STI2D",
                                        "Tle spé",   "Tle compl.", "Tle expertes", "Tle STMG",
                                        "Tle STI2D", "Ens. sci.",  "BTS 1",        "BTS 2"};
    FenetreResultats* resultats = ouvrir(noms);
    ASSERT_NE(resultats, nullptr);
    QTreeWidget* arbre = resultats->tree;
    verifier_total(arbre, QString::fromUtf8("48.0h ✅"));
    auto* synthese = resultats->findChild<QTableWidget*>();
    ASSERT_NE(synthese, nullptr);
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const QString nom = QString::fromUtf8(noms[i]);
        const int colonne = static_cast<int>(i);
        EXPECT_EQ(arbre->headerItem()->toolTip(colonne + 1), nom);
        EXPECT_EQ(synthese->horizontalHeaderItem(colonne)->toolTip(), nom);
        for (const QString& texte : {arbre->headerItem()->text(colonne + 1),
                                     synthese->horizontalHeaderItem(colonne)->text()})
            EXPECT_TRUE(texte == nom || texte == entetes_niveaux::sur_deux_lignes(nom))
                << texte.toStdString();
    }
    EXPECT_EQ(arbre->headerItem()->text(7), "Tle\nexpertes");
    EXPECT_EQ(arbre->headerItem()->text(1), "2nde");
    EXPECT_EQ(synthese->horizontalHeaderItem(5)->text(), "Tle\ncompl.");
    // With room, each name is back on one line.
    resultats->resize(3000, 650);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < noms.size(); ++i) {
        const QString nom = QString::fromUtf8(noms[i]);
        EXPECT_EQ(arbre->headerItem()->text(static_cast<int>(i) + 1), nom);
        EXPECT_EQ(synthese->horizontalHeaderItem(static_cast<int>(i))->text(), nom);
    }
    resultats->close();
}

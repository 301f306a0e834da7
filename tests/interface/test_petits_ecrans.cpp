// Small screens: every window fits a 1280×800 or 1366×768 laptop with its buttons and status
// bar in view; the constraints grid keeps its heading row and names' column in view while it
// scrolls; the results' detail shows its Total column with 10 levels.

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWindow>

#include "interface/entetes_figes.h"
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

// With 10 levels, the detail of the solution shows its Total column, marks included, at the
// window's default size.
TEST_F(PetitsEcrans, LeDetailMontreSonTotalAvecDixNiveaux) {
    Valeur niveaux = Valeur::array();
    moteur::Solution solution;
    for (const char* nom : {"6e", "5e", "4e", "3e", "2nde", "1re", "Tle", "BTS1", "BTS2", "CPGE"}) {
        niveaux.push_back(
            Valeur{{"nom", nom}, {"heures", 4.0}, {"groupes", 1}, {"max_par_enseignant", 2}});
        solution["Martin"][nom] = 1;
    }
    chemin = ecrire("preferences.json",
                    document::texte_document(
                        document({{"Martin", Valeur{{"hp", "18"}, {"hsa", "22"}}}}, niveaux)));
    principale =
        std::make_unique<FenetrePrincipale>(dialogues, std::vector<std::filesystem::path>{chemin});
    principale->set_solutions(moteur::ListeSolutions::depuis({solution}), {}, {}, {});
    principale->ouvrir_resultats();
    attendre_taches();
    auto* resultats = principale->findChild<FenetreResultats*>();
    ASSERT_NE(resultats, nullptr);
    EXPECT_EQ(resultats->size(), QSize(1100, 650));
    QCoreApplication::processEvents();
    QTreeWidget* arbre = resultats->tree;
    const int total = arbre->columnCount() - 2;
    ASSERT_EQ(arbre->headerItem()->text(total), "Total");
    const QString texte = arbre->topLevelItem(0)->text(total);
    EXPECT_EQ(texte, QString::fromUtf8("40.0h ✅"));
    QHeaderView* entete = arbre->header();
    EXPECT_LE(entete->sectionViewportPosition(arbre->columnCount() - 1) +
                  entete->sectionSize(arbre->columnCount() - 1),
              arbre->viewport()->width());
    EXPECT_GE(entete->sectionSize(total), arbre->fontMetrics().horizontalAdvance(texte));
    resultats->close();
}

// The results window keeps the user's choices when it closes: opened again on the same search,
// it shows the same pins, order and solution; a new search starts afresh.

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

#include "interface/fenetre_resultats.h"
#include "outils_contraintes.h"

namespace {

class ChoixDesResultats : public TestContraintes {
  protected:
    // The main window after a search of the delivered department, its results window open.
    FenetreResultats* chercher_et_ouvrir() {
        auto* fenetre = ouvrir_texte(document_livre());
        fenetre->lancer_recherche();
        attendre_taches();
        supprimer_fenetres_fermees();
        return rouvrir();
    }

    FenetreResultats* rouvrir() {
        principale->ouvrir_resultats();
        attendre_taches();
        return principale->findChild<FenetreResultats*>();
    }

    // A pin that narrows the set: the largest value of the first cell that is not forced.
    static moteur::Fixation fixation_possible(const FenetreResultats& resultats) {
        const moteur::Synthese& synthese = resultats.vue.synthese();
        for (std::size_t e = 0; e < synthese.cases.size(); ++e)
            for (std::size_t n = 0; n < synthese.cases[e].size(); ++n)
                if (!synthese.cases[e][n].forcee())
                    return {synthese.enseignants[e], synthese.niveaux[n], synthese.cases[e][n].max};
        throw std::runtime_error("aucune case libre");
    }
};

}  // namespace

TEST_F(ChoixDesResultats, LeChoixSurvitALaFermeture) {
    FenetreResultats* resultats = chercher_et_ouvrir();
    ASSERT_NE(resultats, nullptr);
    const moteur::Fixation fixation = fixation_possible(*resultats);
    resultats->fixer(fixation);
    attendre_taches();
    resultats->trier(moteur::Tri::niveaux);
    attendre_taches();
    resultats->afficher_solution(2);
    const QString titre = resultats->label_titre->text();
    const QString detail = resultats->texte_copie();

    // Closed with Échap, then with "❌ Fermer": each time it comes back as it was left.
    const auto fermer_par = {
        std::function<void(FenetreResultats*)>([](auto* f) { QTest::keyClick(f, Qt::Key_Escape); }),
        std::function<void(FenetreResultats*)>([](auto* f) { cliquer(f, "❌ Fermer"); })};
    for (const auto& fermer : fermer_par) {
        fermer(resultats);
        supprimer_fenetres_fermees();
        ASSERT_EQ(principale->findChild<FenetreResultats*>(), nullptr);
        resultats = rouvrir();
        ASSERT_NE(resultats, nullptr);
        EXPECT_EQ(resultats->vue.fixations(), std::vector<moteur::Fixation>{fixation});
        EXPECT_EQ(resultats->vue.tri(), moteur::Tri::niveaux);
        EXPECT_EQ(resultats->combo_tri->currentIndex(), 1);
        EXPECT_EQ(resultats->liste_fixations->count(), 1);
        EXPECT_EQ(resultats->label_titre->text(), titre);
        EXPECT_EQ(resultats->entry_index->text(), "3");
        EXPECT_EQ(resultats->texte_copie(), detail);
        EXPECT_TRUE(resultats->btn_retirer_fixations->isEnabled());
    }

    // A new search: the window opens afresh.
    resultats->close();
    supprimer_fenetres_fermees();
    principale->set_solutions(principale->solutions, principale->contraintes_utilisateur,
                              principale->niveaux_souhaites,
                              principale->nb_niveaux_max_utilisateur);
    resultats = rouvrir();
    ASSERT_NE(resultats, nullptr);
    EXPECT_TRUE(resultats->vue.fixations().empty());
    EXPECT_EQ(resultats->vue.tri(), moteur::Tri::canonique);
    EXPECT_EQ(resultats->combo_tri->currentIndex(), 0);
    EXPECT_EQ(resultats->entry_index->text(), "1");
    resultats->close();
}

// Échap on a cell's menu closes the menu and leaves the window open.
TEST_F(ChoixDesResultats, EchapFermeSeulementLeMenu) {
    FenetreResultats* resultats = chercher_et_ouvrir();
    ASSERT_NE(resultats, nullptr);
    resultats->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(resultats));
    bool menu_ouvert = false;
    QTimer::singleShot(50, resultats, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        menu_ouvert = menu != nullptr;
        if (menu) QTest::keyClick(menu, Qt::Key_Escape);
    });
    auto* table = resultats->table_synthese;
    emit table->customContextMenuRequested(table->visualItemRect(table->item(0, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu_ouvert);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(resultats->isVisible());
    resultats->close();
}

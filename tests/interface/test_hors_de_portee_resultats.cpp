// The results window on a search whose count was left to the depth-first search: the
// estimate in the title, browsing with "Suivant"/"Précédent" past the first hundred, and
// "Calculer le nombre exact", which counts in a job and keeps the pins.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>
#include <vector>

#include "dialogues_scriptes.h"
#include "interface/fenetre_resultats.h"
#include "interface/tache_moteur.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/recherche.h"
#include "moteur/texte_compte.h"
#include "outils.h"

namespace {

class HorsDePorteeResultats : public TestFenetre {
  protected:
    // Four teachers sharing the sixteen groups of four 3 h levels: thousands of distributions,
    // listed by the search when the count has no budget.
    void SetUp() override {
        TestFenetre::SetUp();
        moteur::charger_donnees(moteur::Valeur::parse(R"({
            "niveaux": [
                {"nom": "6e", "heures": 3, "groupes": 4, "max_par_enseignant": 4},
                {"nom": "5e", "heures": 3, "groupes": 4, "max_par_enseignant": 4},
                {"nom": "4e", "heures": 3, "groupes": 4, "max_par_enseignant": 4},
                {"nom": "3e", "heures": 3, "groupes": 4, "max_par_enseignant": 4}],
            "enseignants_liste": ["A", "B", "C", "D"],
            "enseignants": {"A": {"hp": "12", "hsa": "0"}, "B": {"hp": "12", "hsa": "0"},
                            "C": {"hp": "12", "hsa": "0"}, "D": {"hp": "12", "hsa": "0"}}
        })"));
        for (const auto& e : moteur::etat().enseignants) {
            for (const auto& n : moteur::etat().niveaux) contraintes[e][n] = {};
            souhaits[e] = std::nullopt;
            limites[e] = std::nullopt;
        }
        exactes = moteur::rechercher_solutions(contraintes, souhaits, limites);
        ASSERT_TRUE(exactes.exacte());
        ASSERT_GT(exactes.size(), 1000u);
        moteur::LimitesComptage sans_budget;
        sans_budget.budget_etapes = 1;
        trouvees = moteur::compter_solutions(
            moteur::donnees_recherche(contraintes, souhaits, limites), sans_budget);
        ASSERT_FALSE(trouvees.exacte());
    }

    std::unique_ptr<FenetreResultats> ouvrir() {
        ContexteResultats contexte;
        contexte.compte_exact = [this](const moteur::ListeSolutions& liste) {
            compte_annonce = liste;
        };
        auto fenetre =
            std::make_unique<FenetreResultats>(nullptr, dialogues, trouvees, contraintes, souhaits,
                                               limites, "", "", std::move(contexte));
        attendre_taches();
        return fenetre;
    }

    DialoguesScriptes dialogues;
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    moteur::ListeSolutions exactes, trouvees;
    std::optional<moteur::ListeSolutions> compte_annonce;
};

TEST_F(HorsDePorteeResultats, SuivantEtPrecedentAuDelaDesCentPremieres) {
    auto f = ouvrir();
    EXPECT_TRUE(f->label_titre->texte_complet().contains(QStringLiteral("hors de portée")))
        << f->label_titre->texte_complet().toStdString();
    // No number to jump to and no last solution; the solution's number is shown, not typed.
    EXPECT_TRUE(f->btn_dernier->isHidden());
    EXPECT_TRUE(f->btn_aller->isHidden());
    EXPECT_TRUE(f->label_total->isHidden());
    EXPECT_TRUE(f->entry_index->isReadOnly());
    EXPECT_FALSE(f->btn_compte_exact->isHidden());
    // The same solutions as the exact list, in the same order, past the first hundred.
    for (std::uint64_t i = 1; i <= 130; ++i) {
        ASSERT_TRUE(f->btn_suivant->isEnabled()) << i;
        QTest::mouseClick(f->btn_suivant, Qt::LeftButton);
        ASSERT_EQ(f->index_actuel, static_cast<std::int64_t>(i));
        ASSERT_EQ(f->solution_affichee(), exactes[i]) << i;
    }
    EXPECT_EQ(f->entry_index->text(), QStringLiteral("131"));
    QTest::mouseClick(f->btn_precedent, Qt::LeftButton);
    EXPECT_EQ(f->solution_affichee(), exactes[std::uint64_t{129}]);
    // Typing a number changes nothing: there is no index to go to.
    f->aller_index();
    EXPECT_EQ(f->index_actuel, 129);
}

TEST_F(HorsDePorteeResultats, NombreExactCalculeEnGardantLesFixations) {
    auto f = ouvrir();
    f->fixer({"A", "6e", 2});
    attendre_taches();
    ASSERT_EQ(f->vue.fixations().size(), 1u);
    ASSERT_FALSE(f->vue.toutes().exacte());

    QTest::mouseClick(f->btn_compte_exact, Qt::LeftButton);
    attendre_taches();
    ASSERT_TRUE(f->vue.toutes().exacte());
    EXPECT_EQ(f->vue.toutes().size(), exactes.size());
    // The pin holds: its set counted exactly, browsed by number again.
    ASSERT_EQ(f->vue.fixations().size(), 1u);
    std::uint64_t avec_deux = 0;
    for (std::uint64_t i = 0; i < exactes.size(); ++i)
        avec_deux += *exactes[i].chercher("A")->chercher("6e") == 2 ? 1 : 0;
    EXPECT_EQ(f->vue.size(), avec_deux);
    EXPECT_TRUE(f->btn_compte_exact->isHidden());
    EXPECT_FALSE(f->btn_dernier->isHidden());
    EXPECT_FALSE(f->entry_index->isReadOnly());
    const QString total = QString::fromStdString("sur " + nombres::compte_lisible(exactes.size()));
    EXPECT_TRUE(f->label_titre->texte_complet().contains(total))
        << f->label_titre->texte_complet().toStdString();
    // The main window is told, so that its status and the next opening know the count.
    ASSERT_TRUE(compte_annonce);
    EXPECT_TRUE(compte_annonce->exacte());
    EXPECT_EQ(compte_annonce->size(), exactes.size());
}

// Cancelled, the count leaves the window as it was.
TEST_F(HorsDePorteeResultats, NombreExactAnnule) {
    auto f = ouvrir();
    f->tache->ralentir = [](const std::stop_token& arret) {
        while (!arret.stop_requested()) QThread::msleep(5);
    };
    QTest::mouseClick(f->btn_compte_exact, Qt::LeftButton);
    f->tache->annuler();
    attendre_taches();
    EXPECT_FALSE(f->vue.toutes().exacte());
    EXPECT_FALSE(f->btn_compte_exact->isHidden());
    EXPECT_FALSE(compte_annonce);
}

}  // namespace

// Stopping the engine's work on request (the windows' "Annuler"), and the copies of the engine
// state that a job works on.

#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <thread>

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/explication/explication.h"
#include "moteur/recherche.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/tables/travail_comptage.h"
#include "moteur/vue/vue_solutions.h"
#include "outils_moteur.h"

namespace {

using moteur::Annulation;
using moteur::LimitesComptage;

// Limits whose stop has been asked for already.
LimitesComptage arretees(std::uint64_t etapes = 2'000'000'000) {
    std::stop_source source;
    source.request_stop();
    return {.etapes = etapes, .octets = std::uint64_t{1} << 30, .arret = source.get_token()};
}

// What `f` raised: "Annulation", the Erreur's text, or "" when it returned.
template <typename F>
std::string issue_de(F&& f) {
    try {
        f();
    } catch (const Annulation&) {
        return "Annulation";
    } catch (const moteur::Erreur& e) {
        return e.what();
    }
    return "";
}

class Annulations : public MoteurPropre {
  protected:
    // Seven teachers, three levels of 4.5 h, without constraints: many solutions.
    void SetUp() override {
        MoteurPropre::SetUp();
        std::string enseignants, liste;
        for (int i = 1; i <= 7; ++i) {
            const std::string nom = "T" + std::to_string(i);
            enseignants += (i > 1 ? ", \"" : "\"") + nom + R"(": {"hp": 18, "hsa": 4.5})";
            liste += (i > 1 ? ", \"" : "\"") + nom + "\"";
        }
        charger(R"({"niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 10, "max_par_enseignant": 3},
            {"nom": "5e", "heures": 4.5, "groupes": 10, "max_par_enseignant": 3},
            {"nom": "4e", "heures": 4.5, "groupes": 9, "max_par_enseignant": 3}],
            "enseignants_liste": [)" +
                liste + R"(], "enseignants": {)" + enseignants + "}}");
        contraintes = sans_contraintes(moteur::etat().enseignants);
        for (const auto& e : moteur::etat().enseignants) {
            souhaits[e] = std::nullopt;
            limites[e] = 3;
        }
    }

    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
};

}  // namespace

// The stop is checked where the count counts its steps: the step after the request stops the
// work, before any limit.
TEST(Comptage, UnArretDemandeArreteLEtapeSuivante) {
    std::stop_source source;
    moteur::Travail travail({.arret = source.get_token()});
    EXPECT_NO_THROW(travail.etapes(1000));
    source.request_stop();
    EXPECT_THROW(travail.etapes(1), Annulation);

    // A count stopped from the start ends within its first steps: with a limit of 10 000 steps,
    // which these departments exceed, it is cancelled rather than refused. Both ways of
    // gathering the tables.
    for (const auto& [niveaux, groupes] : {std::pair{2, 100}, std::pair{1, 200}}) {
        const auto d = departement_libre(30, niveaux, groupes);
        EXPECT_EQ(issue_de([&] { moteur::construire_liste_solutions(d, arretees(10'000)); }),
                  "Annulation");
    }
}

// A count that would run for many seconds before the limits refuse it stops soon after another
// thread asks it to (the test would otherwise outlast its time-out).
TEST(Comptage, UnComptageEnCoursSArreteALaDemande) {
    const auto d = departement_libre(30, 4, 40);
    std::stop_source source;
    std::string issue;
    std::jthread calcul([&] {
        issue =
            issue_de([&] { moteur::construire_liste_solutions(d, {.arret = source.get_token()}); });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    source.request_stop();
    calcul.join();
    EXPECT_EQ(issue, "Annulation");
}

// Every engine call that the windows run as a job stops when asked: the search, the
// explanation, pins, sorting (by several criteria, with wishes), the teachers whose wishes
// cannot all be met and the synthesis. Not stopped, they work as before.
TEST_F(Annulations, ChaqueTravailDesFenetresSArrete) {
    const auto liste = moteur::etat().enseignants;
    EXPECT_EQ(issue_de([&] {
                  moteur::rechercher_solutions(contraintes, souhaits, limites, liste, arretees());
              }),
              "Annulation");
    // An empty search (9 groups of 6e at most for 10) whose explanation counts its changes.
    auto vide = contraintes;
    for (const char* e : {"T2", "T3", "T4", "T5", "T6", "T7"}) vide[e]["6e"].max = 1;
    const auto entree = moteur::lire_entree_explication(vide, souhaits, limites, liste);
    EXPECT_EQ(issue_de([&] { moteur::expliquer(entree, arretees()); }), "Annulation");
    EXPECT_FALSE(moteur::expliquer(entree).assouplissements.empty());

    const auto solutions = moteur::rechercher_solutions(contraintes, souhaits, limites, liste);
    ASSERT_GT(solutions.size(), 0u);
    const moteur::VueSolutions vue(solutions);
    const moteur::Fixation fixation{"T1", "6e", 1};
    moteur::ParametresCriteres parametres;
    parametres.voeux["T1"]["6e"] = 2;
    const struct {
        const char* quoi;
        std::function<void(moteur::VueSolutions&, const LimitesComptage&)> travail;
    } cas[] = {
        {"fixer", [&](auto& v, const auto& l) { v.fixer(fixation, l); }},
        {"trier", [](auto& v, const auto& l) { v.trier(moteur::Tri::equilibre, l); }},
        {"trier par plusieurs critères",
         [](auto& v, const auto& l) {
             v.trier({moteur::Tri::voeux, moteur::Tri::niveaux}, l);
         }},
        {"changer les vœux d'un ordre",
         [&](auto& v, const auto& l) {
             v.trier(moteur::Tri::voeux);
             v.definir_parametres(parametres, l);
         }},
        {"vœux impossibles",
         [&](auto& v, const auto& l) {
             v.definir_parametres(parametres);
             (void)v.voeux_impossibles(l);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        moteur::VueSolutions copie = vue;
        EXPECT_EQ(issue_de([&] { c.travail(copie, arretees()); }), "Annulation");
        moteur::VueSolutions libre = vue;
        EXPECT_EQ(issue_de([&] { c.travail(libre, {}); }), "");
    }
    // A pinned set's synthesis too (the whole set's comes with the search's count).
    moteur::VueSolutions epinglee = vue;
    epinglee.fixer(fixation);
    EXPECT_EQ(issue_de([&] { (void)epinglee.synthese(arretees()); }), "Annulation");
}

// Beyond the budget of an exact count the solutions come from a depth-first search, found as
// they are asked for: that walk stops when asked too, and so do a view's pins and synthesis
// over it.
TEST_F(Annulations, LaRechercheEnProfondeurSArreteAussi) {
    const auto donnees =
        moteur::donnees_recherche(contraintes, souhaits, limites, moteur::etat().enseignants);
    ASSERT_TRUE(donnees);
    std::stop_source source;
    LimitesComptage budget_minime;
    budget_minime.budget_etapes = 1;
    budget_minime.arret = source.get_token();
    const auto parcourue = moteur::compter_solutions(donnees, budget_minime);
    ASSERT_FALSE(parcourue.exacte());
    source.request_stop();
    EXPECT_EQ(issue_de([&] { (void)parcourue.existe(0); }), "Annulation");

    budget_minime.arret = {};
    const moteur::VueSolutions vue(moteur::compter_solutions(donnees, budget_minime));
    ASSERT_FALSE(vue.exacte());
    moteur::VueSolutions epinglee = vue;
    epinglee.fixer({"T1", "6e", 1}, arretees());
    EXPECT_EQ(issue_de([&] { (void)epinglee.synthese(arretees()); }), "Annulation");
    EXPECT_EQ(issue_de([&] { (void)vue.synthese(arretees()); }), "Annulation");
    moteur::VueSolutions libre = vue;
    libre.fixer({"T1", "6e", 1});
    EXPECT_TRUE(libre.liste().existe(0));
}

// The search in two steps gives the same list as in one.
TEST_F(Annulations, LaRechercheEnDeuxTempsDonneLaMemeListe) {
    const auto liste = moteur::etat().enseignants;
    const auto donnees = moteur::donnees_recherche(contraintes, souhaits, limites, liste);
    ASSERT_TRUE(donnees);
    const auto en_deux = moteur::compter_solutions(donnees);
    const auto en_un = moteur::rechercher_solutions(contraintes, souhaits, limites, liste);
    ASSERT_EQ(en_deux.size(), en_un.size());
    for (std::uint64_t i : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1000}})
        EXPECT_EQ(en_deux[i], en_un[i]);
    ASSERT_TRUE(en_deux.donnees());

    // A search empty without a count: no data, and an empty list.
    contraintes["T1"]["6e"] = {.max = 0, .exact = 0};
    contraintes["T1"]["5e"] = {.max = 0, .exact = 0};
    contraintes["T1"]["4e"] = {.max = 0, .exact = 0};
    const auto vide = moteur::donnees_recherche(contraintes, souhaits, limites, liste);
    EXPECT_FALSE(vide);
    EXPECT_TRUE(moteur::compter_solutions(vide).empty());
}

// A copy of the state shares no record with it, while its own two tables of teachers share
// theirs; a thread can work on such a copy without touching the state.
TEST_F(Annulations, UneCopieDeLEtatEstIndependante) {
    moteur::EtatMoteur copie = moteur::copie_independante(moteur::etat());
    ASSERT_EQ(copie.enseignants_data.size(), 7u);
    copie.data.at("T1")->horaire = {10.0, 1.0};
    EXPECT_EQ(copie.enseignants_data.front()->horaire, (std::pair{10.0, 1.0}));
    EXPECT_EQ(moteur::etat().data.at("T1")->horaire, (std::pair{18.0, 4.5}));

    std::jthread([&] {
        const moteur::EtatLocal local(copie);
        moteur::etat().niveaux.clear();
        moteur::etat().data.at("T2")->horaire.first = 12.0;
        {
            moteur::EtatMoteur autre;
            const moteur::EtatLocal imbrique(autre);
            EXPECT_TRUE(moteur::etat().data.empty());
        }
        EXPECT_EQ(moteur::fiche_enseignant("T2")->horaire.first, 12.0);
    }).join();
    EXPECT_TRUE(copie.niveaux.empty());
    EXPECT_EQ(moteur::etat().niveaux.size(), 3u);
    EXPECT_EQ(moteur::fiche_enseignant("T2")->horaire.first, 18.0);
}

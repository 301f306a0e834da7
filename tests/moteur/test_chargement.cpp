#include <gtest/gtest.h>

#include "document/preferences.h"
#include "moteur/calcul.h"
#include "moteur/chargement.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"

using moteur::etat;
using moteur::Valeur;

namespace {

class Chargement : public ::testing::Test {
  protected:
    void SetUp() override { moteur::reinitialiser_etat(); }
    void TearDown() override { moteur::reinitialiser_etat(); }

    static std::string erreur_de(const Valeur& document) {
        try {
            moteur::charger_donnees(document);
        } catch (const moteur::Erreur& e) {
            return e.what();
        }
        return "";
    }
};

const Valeur DOCUMENT = Valeur::parse(R"({
    "enseignants": {
        "Martin": {"hp": "18,5", "hsa": "2", "contrainte_repartition": [9.0, 9.5]},
        "Aubert": {},
        "Ignoré": {"hp": "mot"}
    },
    "niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4, "groupes": 8, "max_par_enseignant": 3}
    ],
    "nb_niveaux_max_global": 2,
    "enseignants_liste": ["Martin", "Aubert", "Sans entrée"]
})");

}  // namespace

TEST_F(Chargement, RemplitToutesLesTables) {
    moteur::charger_donnees(DOCUMENT);
    const auto& e = etat();
    EXPECT_EQ(e.niveaux, (std::vector<std::string>{"6e", "5e"}));
    EXPECT_EQ(e.nb_total_niveaux, 2);
    EXPECT_EQ(e.effectifs.at("6e"), 8);
    EXPECT_TRUE(e.horaire_volume.at("5e").is_number_integer());  // held as the document has it
    EXPECT_EQ(e.nb_niveaux_max_effectif, 2);
    EXPECT_EQ(e.enseignants, (std::vector<std::string>{"Martin", "Aubert", "Sans entrée"}));
    ASSERT_EQ(e.enseignants_data.size(), 2u);
    EXPECT_EQ(e.data.count("Sans entrée"), 0u);
    EXPECT_EQ(e.data.at("Martin")->horaire, (std::pair{18.5, 2.0}));
    EXPECT_EQ(e.data.at("Aubert")->horaire, (std::pair{18.0, 0.0}));
    EXPECT_TRUE(e.data.at("Aubert")->contrainte_repartition.is_null());
    EXPECT_EQ(*moteur::blocs(*e.data.at("Martin")), (std::vector<double>{9.0, 9.5}));
    // One record seen through both views.
    e.data.at("Martin")->horaire = {20.0, 0.0};
    EXPECT_EQ(e.enseignants_data[0]->horaire, (std::pair{20.0, 0.0}));
}

TEST_F(Chargement, ClesAbsentesGardentLesTables) {
    moteur::charger_donnees(DOCUMENT);
    const auto avant = etat().data.at("Martin");
    moteur::charger_donnees(Valeur::parse(R"({"version": "1.0"})"));
    EXPECT_EQ(etat().niveaux.size(), 2u);
    EXPECT_EQ(etat().enseignants.size(), 3u);

    moteur::charger_donnees(Valeur::parse(
        R"({"niveaux": [{"nom": "2nde", "heures": 4.0, "groupes": 1, "max_par_enseignant": 1}]})"));
    EXPECT_EQ(etat().niveaux, (std::vector<std::string>{"2nde"}));
    EXPECT_EQ(etat().data.at("Martin"), avant);
    EXPECT_EQ(etat().nb_niveaux_max_effectif, 2);

    moteur::charger_donnees(Valeur::parse(R"({"enseignants_liste": []})"));
    EXPECT_TRUE(etat().enseignants.empty());
    EXPECT_TRUE(etat().data.empty());
}

TEST_F(Chargement, DocumentsRefusesLaissentLEtatIntact) {
    moteur::charger_donnees(DOCUMENT);
    const struct {
        const char* document;
        const char* message;
    } cas[] = {
        {R"({"niveaux": [{"nom": "6e", "heures": 5.5, "max_par_enseignant": 3}]})", "'groupes'"},
        {R"({"niveaux": [{"groupes": 1, "heures": 5.5, "max_par_enseignant": 3}]})", "'nom'"},
        {R"({"enseignants_liste": ["A"]})", "'enseignants'"},
        {R"({"enseignants_liste": ["A"], "enseignants": {"A": {"hp": "dix-huit"}}})",
         "'hp' de l'enseignant 'A' n'est pas un nombre décimal : \"dix-huit\""},
        {R"({"enseignants_liste": ["A"], "enseignants": {"A": {"hsa": null}}})",
         "'hsa' de l'enseignant 'A' n'est pas un nombre décimal : null"},
        {R"({"enseignants_liste": ["A", "A"], "enseignants": {}})",
         "L'enseignant 'A' figure deux fois dans 'enseignants_liste'"},
        {R"({"enseignants_liste": [1], "enseignants": {}})",
         "'enseignants_liste' contient une valeur qui n'est pas un nom : 1"},
        {R"({"niveaux": {}})", "'niveaux' n'est pas une liste de niveaux"},
        {R"([1, 2])", "Le document n'est pas un objet JSON"},
        // The levels of this document are valid: the failing teachers must undo them too.
        {R"({"niveaux": [], "enseignants_liste": ["B"]})", "'enseignants'"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(erreur_de(Valeur::parse(c.document)), c.message) << c.document;
        EXPECT_EQ(etat().niveaux.size(), 2u);
        EXPECT_EQ(etat().enseignants.size(), 3u);
        EXPECT_EQ(etat().data.at("Martin")->horaire, (std::pair{18.5, 2.0}));
    }
}

TEST_F(Chargement, HeuresLuesCommeDecimaux) {
    const std::pair<const char*, std::pair<double, double>> cas[] = {
        {R"({"hp": "18,5"})", {18.5, 0.0}},
        {R"({"hp": 20})", {20.0, 0.0}},
        {R"({"hp": " 18 ", "hsa": "1.5"})", {18.0, 1.5}},
        {R"({"hp": "", "hsa": ""})", {18.0, 0.0}},  // an empty text reads like an absent key
    };
    for (const auto& [entree, horaire] : cas) {
        Valeur document = Valeur::parse(R"({"enseignants_liste": ["A"]})");
        document["enseignants"]["A"] = Valeur::parse(entree);
        moteur::charger_donnees(document);
        EXPECT_EQ(etat().data.at("A")->horaire, horaire) << entree;
    }
}

TEST_F(Chargement, ValeursDeMauvaisTypeSignaleesALUsage) {
    moteur::charger_donnees(Valeur::parse(R"({
        "niveaux": [{"nom": "6e", "heures": "cinq", "groupes": 2.5, "max_par_enseignant": null}],
        "nb_niveaux_max_global": "trois"})"));
    const auto message = [](auto&& lecture) {
        try {
            lecture();
        } catch (const moteur::Erreur& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([] { moteur::horaire_volume("6e"); }),
              "'heures' du niveau '6e' n'est pas un nombre");
    EXPECT_EQ(message([] { moteur::effectif("6e"); }),
              "'groupes' du niveau '6e' n'est pas un nombre entier");
    EXPECT_EQ(message([] { moteur::max_par_enseignant("6e"); }),
              "'max_par_enseignant' du niveau '6e' n'est pas un nombre entier");
    EXPECT_EQ(message([] { moteur::nb_niveaux_max_effectif(); }),
              "'nb_niveaux_max_global' n'est pas un nombre entier");
}

TEST_F(Chargement, DocumentParDefaut) {
    moteur::charger_donnees(document::document_defaut());
    EXPECT_EQ(etat().niveaux, (std::vector<std::string>{"6e", "5e", "4e", "3e"}));
    EXPECT_TRUE(etat().enseignants.empty());
    std::int64_t groupes = 0;
    double heures = 0;
    for (const auto& n : etat().niveaux_data) {
        groupes += moteur::groupes_niveau(n);
        heures += moteur::heures_niveau(n) * moteur::groupes_niveau(n);
    }
    EXPECT_EQ(groupes, 30);
    EXPECT_EQ(heures, 132.0);
}

/*
 * Checks how a JSON document becomes the engine's state, and what is refused on the way. Loading
 * replaces the tables whose keys are present and keeps the others; a refused document must leave
 * the earlier state whole. Some wrong values, such as unreadable teacher hours, are refused at
 * loading, while wrong types in the levels are reported only when an accessor reads them. The
 * state is shared, so the fixture resets it around each test, and several tests load one document
 * over another on purpose.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "document/preferences.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/erreur.h"

using moteur::etat;
using moteur::Valeur;

namespace {

class Chargement : public ::testing::Test {
  protected:
    void SetUp() override { moteur::reinitialiser_etat(); }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Returns the refusal's text, or "" when the document loads. In that second case the document
    // stays loaded, so a caller that goes on to compare the state must reload its own.
    static std::string erreur_de(const Valeur& document) {
        try {
            moteur::charger_donnees(document);
        } catch (const moteur::Erreur& e) {
            return e.what();
        }
        return "";
    }
};

// "Ignoré" has unreadable hours but is not in the list, so it must not cause a refusal. "Sans
// entrée" is the opposite case: listed, without an entry.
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

// Three teachers are listed but only two records exist, so code looking up `data` must expect a
// listed name to be absent. "18,5" shows that a decimal comma is read, and Aubert's empty entry
// gives the defaults of 18 and 0 hours.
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

// A document with neither levels nor teachers changes nothing.
TEST_F(Chargement, ClesAbsentesGardentLesTables) {
    moteur::charger_donnees(DOCUMENT);
    const auto avant = etat().data.at("Martin");
    moteur::charger_donnees(Valeur::parse(R"({"version": "1.0"})"));
    EXPECT_EQ(etat().niveaux.size(), 2u);
    EXPECT_EQ(etat().enseignants.size(), 3u);

    // Loading levels alone must not rebuild the teachers: the comparison with `avant` checks that
    // the record is the same object, not an equal one. The global maximum also stays at 2, even
    // though only one level remains.
    moteur::charger_donnees(Valeur::parse(
        R"({"niveaux": [{"nom": "2nde", "heures": 4.0, "groupes": 1, "max_par_enseignant": 1}]})"));
    EXPECT_EQ(etat().niveaux, (std::vector<std::string>{"2nde"}));
    EXPECT_EQ(etat().data.at("Martin"), avant);
    EXPECT_EQ(etat().nb_niveaux_max_effectif, 2);

    // An empty list needs no 'enseignants' key, whereas a list with a name in it is refused
    // without one. It also empties the records, not just the names.
    moteur::charger_donnees(Valeur::parse(R"({"enseignants_liste": []})"));
    EXPECT_TRUE(etat().enseignants.empty());
    EXPECT_TRUE(etat().data.empty());
}

// The valid document is loaded once and must survive the whole series of refusals, so the checks
// after each case also detect damage left by an earlier one. A missing key is reported by its bare
// quoted name; other faults get a full sentence.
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
    // There is no reset between cases: each load replaces the record of "A", so the hours compared
    // are those just read.
    for (const auto& [entree, horaire] : cas) {
        Valeur document = Valeur::parse(R"({"enseignants_liste": ["A"]})");
        document["enseignants"]["A"] = Valeur::parse(entree);
        moteur::charger_donnees(document);
        EXPECT_EQ(etat().data.at("A")->horaire, horaire) << entree;
    }
}

// The load itself must succeed here, since it keeps the level values as the document has them. The
// error comes from the accessor that needs a number, and names both the key and the level.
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

// The built-in document has levels but no teachers. Its totals are summed from the level records,
// so changing a default count or hour value means updating 30 and 132 here as well.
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

// Hours typed with no-break spaces around them read like any other spaced number.
TEST_F(Chargement, HeuresEntoureesDEspacesInsecables) {
    Valeur document = Valeur::parse(R"({"enseignants_liste": ["A"]})");
    document["enseignants"]["A"] = {{"hp", "18\u00A0"}, {"hsa", "\u202F1,5\u00A0"}};
    moteur::charger_donnees(document);
    EXPECT_EQ(etat().data.at("A")->horaire, (std::pair{18.0, 1.5}));
    document["enseignants"]["A"] = {{"hp", "\u00A0\u202F"}};  // only spaces: like an empty text
    moteur::charger_donnees(document);
    EXPECT_EQ(etat().data.at("A")->horaire, (std::pair{18.0, 0.0}));
}

// Where an integer is held, a whole-valued decimal (as other tools write them) is that integer;
// a fractional one stays an error.
TEST_F(Chargement, DecimauxEntiersLusCommeEntiers) {
    moteur::charger_donnees(Valeur::parse(R"({
        "niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 8.0, "max_par_enseignant": 4.0},
                    {"nom": "5e", "heures": 4.5, "groupes": 2.5, "max_par_enseignant": -0.0}],
        "nb_niveaux_max_global": 3.0,
        "enseignants_liste": ["A", "B"], "enseignants": {"A": {"hp": "18"}, "B": {"hp": "18"}}})"));
    EXPECT_EQ(moteur::effectif("6e"), 8);
    EXPECT_EQ(moteur::max_par_enseignant("6e"), 4);
    EXPECT_EQ(moteur::max_par_enseignant("5e"), 0);
    EXPECT_EQ(moteur::nb_niveaux_max_effectif(), 3);
    EXPECT_EQ(moteur::groupes_niveau(etat().niveaux_data[0]), 8);
    // The limits are those of a 64-bit integer. -2^63 is exactly INT64_MIN and is read, while
    // +2^63 is one more than the largest value and must be refused before any conversion, which
    // would be undefined. The text "8" is refused here, although teachers' hours may be given as
    // text.
    const struct {
        Valeur valeur;
        std::int64_t lu;
        const char* message;  // "" when read
    } cas[] = {
        {8.0, 8, ""},
        {-2.0, -2, ""},
        {-9223372036854775808.0, INT64_MIN, ""},
        {8.5, 0, "'x' n'est pas un nombre entier"},
        {1e19, 0, "'x' est un nombre trop grand"},
        {9223372036854775808.0, 0, "'x' est un nombre trop grand"},
        {"8", 0, "'x' n'est pas un nombre entier"},
    };
    // When the read throws, the inner comparison is skipped, so the `lu` of a refused row is never
    // looked at; the message alone decides.
    for (const auto& c : cas) {
        std::string message;
        try {
            EXPECT_EQ(moteur::lire_entier_json(c.valeur, "'x'"), c.lu) << c.valeur.dump();
        } catch (const moteur::Erreur& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.valeur.dump();
    }
    // The search reads the levels the same way: the fractional count stops it, the
    // whole-valued ones count.
    std::string message;
    try {
        moteur::lire_niveaux();
    } catch (const moteur::Erreur& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "'groupes' du niveau '5e' n'est pas un nombre entier");
    // Only the `effectifs` table is changed, and the 2.5 in the level record stays. That this is
    // enough for the next read to succeed shows that `lire_niveaux` takes the counts from the
    // table.
    moteur::etat().effectifs["5e"] = 0.0;
    const moteur::NiveauxLus niveaux = moteur::lire_niveaux();
    EXPECT_EQ(niveaux.effectifs, (std::vector<std::int64_t>{8, 0}));
    EXPECT_EQ(niveaux.max_par_enseignant, (std::vector<std::int64_t>{4, 0}));
}

// The first missing key of the level records is named key by key over all records: every
// record's name, then every group count, then the hours, then the maxima.
TEST_F(Chargement, CleManquanteNommeeDansLOrdre) {
    const struct {
        const char* niveaux;
        const char* message;
    } cas[] = {
        {R"([{"nom": "6e", "heures": 1}, {"groupes": 1, "heures": 1, "max_par_enseignant": 1}])",
         "'nom'"},
        {R"([{"nom": "6e", "groupes": 1}, {"nom": "5e", "heures": 1, "max_par_enseignant": 1}])",
         "'groupes'"},
        {R"([{"nom": "6e", "groupes": 1, "max_par_enseignant": 1},
             {"nom": "5e", "groupes": 1, "heures": 1}])",
         "'heures'"},
        {R"([{"nom": "6e", "groupes": 1, "heures": 1},
             {"nom": "5e", "groupes": 1, "heures": 1, "max_par_enseignant": 1}])",
         "'max_par_enseignant'"},
        {R"([{"nom": "6e", "groupes": 1, "heures": 1}, 3])",
         "Un élément de 'niveaux' n'est pas un objet JSON"},
    };
    for (const auto& c : cas) {
        Valeur document = Valeur::object();
        document["niveaux"] = Valeur::parse(c.niveaux);
        EXPECT_EQ(erreur_de(document), c.message) << c.niveaux;
        // The state was empty before the first case, so anything found here would come from a
        // refused document.
        EXPECT_TRUE(etat().niveaux.empty());
    }
}

// A split is a pair of numbers, an empty list or null; anything else refuses the document
// with the teacher's name, and nothing of it is loaded.
TEST_F(Chargement, RepartitionQuiNEstPasUnePaire) {
    moteur::charger_donnees(DOCUMENT);
    const std::string debut =
        "'contrainte_repartition' de l'enseignant 'B' doit être une paire d'heures (deux "
        "nombres) : ";
    const struct {
        const char* repartition;
        std::string message;  // "" when the document loads
    } cas[] = {
        {"[9.0, 9]", ""},
        {"[-9.0, 27.0]", ""},
        {"[]", ""},
        {"null", ""},
        {"[9.0]", debut + "[9.0]"},
        {"[6.0, 6.0, 6.0]", debut + "[6.0,6.0,6.0]"},
        {"{}", debut + "{}"},
        {R"({"bloc1": 9})", debut + R"({"bloc1":9})"},
        {R"(["9", "neuf"])", debut + R"(["9","neuf"])"},
        {R"("9+9")", debut + R"("9+9")"},
        {"[9.0, null]", debut + "[9.0,null]"},
        {"[true, 9]", debut + "[true,9]"},
        {"18", debut + "18"},
    };
    for (const auto& c : cas) {
        Valeur document = Valeur::parse(R"({"enseignants_liste": ["A", "B"], "enseignants": {
            "A": {"hp": "18"}, "B": {"hp": "18"}}})");
        document["enseignants"]["B"]["contrainte_repartition"] = Valeur::parse(c.repartition);
        EXPECT_EQ(erreur_de(document), c.message) << c.repartition;
        // An accepted document has replaced the three teachers by A and B. The reference document
        // is loaded again so that the next refused case finds the state its checks expect.
        if (c.message.empty()) {
            moteur::charger_donnees(DOCUMENT);
            continue;
        }
        // The refusal comes from B, the second teacher, after a valid A, so these checks also show
        // that A was not kept.
        EXPECT_EQ(etat().enseignants.size(), 3u) << c.repartition;
        EXPECT_EQ(etat().data.at("Martin")->horaire, (std::pair{18.5, 2.0}));
    }
}

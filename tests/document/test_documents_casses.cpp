/*
 * Loads damaged or unusual preference documents and checks either the exact error text or the
 * values the engine then holds. Each fixture test starts from a small known document in the
 * engine's global state. A refused load must leave that state as it was, while an accepted one
 * replaces it, so tests that mix both put the known document back in between. Some bad values pass
 * the load and are refused only when the engine reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/preferences.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "support/dossier_temporaire.h"

namespace fs = std::filesystem;

namespace {

// HORALIS_DONNEES_TEST must be set before the tests run and name the folder that holds "casses".
fs::path casse(const std::string& nom) {
    return fs::path(std::getenv("HORALIS_DONNEES_TEST")) / "casses" / nom;
}

// Loads a file as the windows do: read, parse, hand to the engine. Returns the error text,
// or "" when the document loaded.
std::string charger(const fs::path& chemin) {
    // Reading, parsing and loading share one try block, so a refusal at any of these stages comes
    // back as text. Only moteur::Erreur is caught: another exception type leaves the function and
    // fails the test.
    try {
        moteur::charger_donnees(document::lire_fichier(chemin));
    } catch (const moteur::Erreur& erreur) {
        return erreur.what();
    }
    return "";
}

// The state a failed load must leave untouched.
const char* AVANT = R"({
    "niveaux": [{"nom": "Avant", "heures": 1.0, "groupes": 1, "max_par_enseignant": 1}],
    "nb_niveaux_max_global": 2,
    "enseignants_liste": ["Ancien"], "enseignants": {"Ancien": {"hp": "17"}}})";

// Surrounds each test with a reset of the global engine state, so the order in which tests run
// does not matter. The known document loaded at the start is what etat_inchange compares against.
class DocumentsCasses : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        moteur::charger_donnees(document::analyser(AVANT));
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Samples one value from each part of the starting document: levels, teachers, a teacher's
    // hours and the global limit. It holds only if no load has succeeded since the last SetUp.
    static void etat_inchange() {
        const auto& e = moteur::etat();
        EXPECT_EQ(e.niveaux, std::vector<std::string>{"Avant"});
        EXPECT_EQ(e.enseignants, std::vector<std::string>{"Ancien"});
        EXPECT_EQ(e.data.at("Ancien")->horaire.first, 17.0);
        EXPECT_EQ(e.nb_niveaux_max_effectif, 2);
    }
};

}  // namespace

TEST_F(DocumentsCasses, RefusesAvecUnMessageClair) {
    // Shared start of the four split messages; each case adds the refused value as compact JSON,
    // for example [9.0].
    const std::string repartition =
        "'contrainte_repartition' de l'enseignant 'Martin' doit être une paire d'heures (deux "
        "nombres) : ";
    const std::pair<const char*, std::string> cas[] = {
        {"pas_json.json", "JSON invalide (ligne 1, colonne 1) : caractère ou valeur inattendu"},
        {"tronque.json",
         "JSON invalide (ligne 4, colonne 27) : le fichier s'arrête avant la fin du document"},
        {"utf8_invalide.json",
         "JSON invalide (ligne 1, colonne 25) : texte qui n'est pas en UTF-8 valide"},
        {"tableau.json", "Le document n'est pas un objet JSON"},
        {"niveaux_objet.json", "'niveaux' n'est pas une liste de niveaux"},
        {"niveaux_non_objets.json", "Un élément de 'niveaux' n'est pas un objet JSON"},
        {"niveau_sans_nom.json", "'nom'"},
        {"niveau_sans_heures.json", "'heures'"},
        {"niveau_sans_groupes.json", "'groupes'"},
        {"niveau_sans_max_par_enseignant.json", "'max_par_enseignant'"},
        {"niveau_nom_nombre.json", "'nom' d'un niveau n'est pas un texte"},
        {"liste_non_textes.json",
         "'enseignants_liste' contient une valeur qui n'est pas un nom : 3"},
        {"liste_nom_repete.json",
         "L'enseignant 'Martin' figure deux fois dans 'enseignants_liste'"},
        {"liste_pas_tableau.json", "'enseignants_liste' n'est pas une liste de noms"},
        {"enseignants_pas_objet.json", "'enseignants' n'est pas un objet JSON"},
        {"entree_pas_objet.json", "L'entrée de l'enseignant 'Martin' n'est pas un objet JSON"},
        {"hp_mot.json", "'hp' de l'enseignant 'Martin' n'est pas un nombre décimal : \"dix-huit\""},
        {"hp_null.json", "'hp' de l'enseignant 'Martin' n'est pas un nombre décimal : null"},
        {"hsa_booleen.json", "'hsa' de l'enseignant 'Martin' n'est pas un nombre décimal : true"},
        {"hp_exposant.json", "'hp' de l'enseignant 'Martin' n'est pas un nombre décimal : \"1e3\""},
        {"imbrication_profonde.json", "Document trop profondément imbriqué (plus de 64 niveaux)"},
        // A split that is not a pair of numbers could be neither shown nor searched.
        {"blocs_une.json", repartition + "[9.0]"},
        {"blocs_trois.json", repartition + "[6.0,6.0,6.0]"},
        {"blocs_textes.json", repartition + "[\"9\",\"neuf\"]"},
        {"blocs_objet.json", repartition + "{\"bloc1\":9}"},
    };
    for (const auto& [fichier, message] : cas) {
        // The whole message is compared, not a part of it: for a level with a missing field, the
        // quoted field name is all the text there is.
        EXPECT_EQ(charger(casse(fichier)), message) << fichier;
        // Checked after each file, with no reload in between, so a partial change is reported
        // right after the file that caused it.
        etat_inchange();
    }
}

TEST_F(DocumentsCasses, AcceptesTelsQuels) {
    // These load; a value of the wrong kind is reported where it is used.
    const char* acceptes[] = {
        "bom.json",
        "niveau_valeurs_texte.json",
        "niveau_valeurs_null.json",
        "niveau_valeurs_negatives.json",
        "niveau_groupes_fractionnaires.json",
        "niveau_nombres_enormes.json",
        "niveau_nan_texte.json",
        "hp_vide.json",
        "hp_virgule.json",
        "hp_nombres.json",
        "blocs_negatives.json",
        "max_global_texte.json",
        "hp_insecable.json",
        "niveau_entiers_decimaux.json",
    };
    for (const char* fichier : acceptes) {
        // A successful load replaces the state, so the starting document is put back by hand
        // before each file; otherwise a file would be loaded over the previous one.
        SetUp();
        EXPECT_EQ(charger(casse(fichier)), "") << fichier;
    }
}

TEST_F(DocumentsCasses, ValeursLuesCommeAttendu) {
    // ASSERT is needed here: after a failed load the state would still be the earlier one, and the
    // lines that follow would look up "Martin" in the wrong document.
    ASSERT_EQ(charger(casse("hp_vide.json")), "");
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, (std::pair{18.0, 0.0}));
    ASSERT_EQ(charger(casse("hp_virgule.json")), "");
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, (std::pair{18.5, 1.5}));
    ASSERT_EQ(charger(casse("hp_nombres.json")), "");
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, (std::pair{18.0, 2.5}));
    ASSERT_EQ(charger(casse("hp_insecable.json")), "");  // no-break spaces around the numbers
    EXPECT_EQ(moteur::etat().data.at("Martin")->horaire, (std::pair{18.0, 1.5}));
    ASSERT_EQ(charger(casse("niveau_entiers_decimaux.json")), "");  // 8.0, 3.0, 2.0
    EXPECT_EQ(moteur::effectif("6e"), 8);
    EXPECT_EQ(moteur::max_par_enseignant("6e"), 3);
    EXPECT_EQ(moteur::nb_niveaux_max_effectif(), 2);
    ASSERT_EQ(charger(casse("bom.json")), "");
    EXPECT_EQ(moteur::etat().niveaux, std::vector<std::string>{"6e"});

    // Gives the error text of a read, or an empty string when nothing is thrown, so a value that
    // is wrongly accepted fails the comparison with the expected message.
    const auto erreur = [](auto&& lecture) {
        try {
            lecture();
        } catch (const moteur::Erreur& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The load itself succeeds; the refusal comes only when the number of groups is asked for.
    ASSERT_EQ(charger(casse("niveau_nombres_enormes.json")), "");
    // A whole number beyond 64 bits, which the parser holds as a decimal.
    EXPECT_EQ(erreur([] { moteur::effectif("6e"); }),
              "'groupes' du niveau '6e' est un nombre trop grand");
    ASSERT_EQ(charger(casse("niveau_nan_texte.json")), "");
    EXPECT_EQ(erreur([] { moteur::horaire_volume("6e"); }),
              "'heures' du niveau '6e' n'est pas un nombre");
}

TEST_F(DocumentsCasses, FichierEnorme) {
    const support::DossierTemporaire dossier("enorme");
    const fs::path chemin = dossier.chemin() / "enorme.json";
    {
        // The inner block closes the stream, so the file is complete on disk before it is loaded.
        std::ofstream flux(chemin, std::ios::binary);
        flux << "{\"note\": \"";
        const std::string bloc(1 << 20, 'x');
        // 50 blocks of 1,048,576 bytes plus 12 bytes of JSON make 52,428,812 bytes, which the
        // message gives as 52 Mo, in millions of bytes. The JSON is well formed, so size is the
        // only reason to refuse it.
        for (int i = 0; i < 50; ++i) flux << bloc;
        flux << "\"}";
    }
    EXPECT_EQ(charger(chemin),
              "Fichier trop volumineux (52 Mo) : un fichier de préférences fait quelques "
              "kilo-octets");
    etat_inchange();
}

// A source without a size (a device, a pipe) is read up to the limit and no further.
TEST_F(DocumentsCasses, SourceSansFin) {
    // The message can give only the limit, since the real size is unknown. Zero bytes are not JSON
    // either, so getting this text shows that the limit acts before the parser.
    EXPECT_EQ(charger("/dev/zero"),
              "Fichier trop volumineux (plus de 16 Mo) : un fichier de préférences fait quelques "
              "kilo-octets");
    etat_inchange();
}

// More levels or teachers than any department has are refused at once.
TEST_F(DocumentsCasses, TropDeNiveauxOuDEnseignants) {
    const auto refus = [](const moteur::Valeur& document) {
        try {
            moteur::charger_donnees(document);
        } catch (const moteur::Erreur& erreur) {
            return std::string(erreur.what());
        }
        return std::string();
    };
    // Builds n valid levels with distinct names, so that only their number can cause a refusal.
    const auto niveaux = [](int n) {
        moteur::Valeur document = {{"niveaux", moteur::Valeur::array()}};
        for (int i = 0; i < n; ++i)
            document["niveaux"].push_back({{"nom", "N" + std::to_string(i)},
                                           {"heures", 1.0},
                                           {"groupes", 1},
                                           {"max_par_enseignant", 1}});
        return document;
    };
    // The names have no entry under "enseignants"; a listed teacher without one is still accepted,
    // as the case of 1000 shows.
    const auto enseignants = [](int n) {
        moteur::Valeur document = {{"enseignants_liste", moteur::Valeur::array()},
                                   {"enseignants", moteur::Valeur::object()}};
        for (int i = 0; i < n; ++i)
            document["enseignants_liste"].push_back("E" + std::to_string(i));
        return document;
    };
    // Both limits are inclusive: 100 levels and 1000 names load, and one more of either is
    // refused.
    EXPECT_EQ(refus(niveaux(100)), "");
    EXPECT_EQ(refus(enseignants(1000)), "");
    // The two loads above succeeded and replaced the state, so the starting document must be
    // restored before the final check can mean anything.
    SetUp();
    EXPECT_EQ(refus(niveaux(101)), "'niveaux' compte 101 niveaux : au plus 100 sont acceptés");
    EXPECT_EQ(refus(enseignants(1001)),
              "'enseignants_liste' compte 1001 noms : au plus 1000 sont acceptés");
    etat_inchange();
}

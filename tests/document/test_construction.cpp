/*
 * Checks how the contents of the editing window become a preferences document, and that the engine
 * understands the result. One test builds single teacher entries and looks at the written values;
 * the other assembles a whole document, serialises it, parses it again and loads it. That load
 * fills the engine's global state, which is why the second test resets it both before and after.
 */
#include <gtest/gtest.h>

#include "document/construction.h"
#include "document/preferences.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"

using moteur::Valeur;

namespace {

// The limit is padded on purpose, so each entry built from this row also shows that blanks are
// trimmed. The levels and the wished level are left for the caller to fill.
moteur::TextesLigne ligne(const char* hp, const char* hsa, const char* bloc1, const char* bloc2) {
    moteur::TextesLigne l;
    l.hp = hp;
    l.hsa = hsa;
    l.bloc1 = bloc1;
    l.bloc2 = bloc2;
    l.nb_niveaux_max = " 2 ";
    return l;
}

}  // namespace

// A pair is written only when both texts are numbers, with a comma or a point: "9,5" and " 8.5 "
// give [9.5,8.5]. One blank, a word or a trailing warning mark makes the whole pair null, even if
// the other text is valid.
TEST(Construction, PaireDeBlocs) {
    const struct {
        const char* bloc1;
        const char* bloc2;
        const char* attendu;
    } cas[] = {
        {"9", "9", "[9.0,9.0]"}, {"9,5", " 8.5 ", "[9.5,8.5]"}, {"9", "", "null"},
        {"", "", "null"},        {"10", "7.0 ⚠️", "null"},  {"neuf", "9", "null"},
    };
    for (const auto& c : cas) {
        const Valeur entree = document::entree_enseignant(ligne("18", "0", c.bloc1, c.bloc2), {});
        EXPECT_EQ(entree["contrainte_repartition"].dump(), c.attendu)
            << c.bloc1 << " / " << c.bloc2;
    }
    // The texts are written as typed, mark included, without surrounding blanks.
    const Valeur entree = document::entree_enseignant(ligne(" 18,5 ", "", "10", " 7.0 ⚠️"), {});
    EXPECT_EQ(entree["hp"], "18,5");
    EXPECT_EQ(entree["bloc2"], "7.0 ⚠️");
    EXPECT_EQ(entree["nb_niveaux_max"], "2");
}

TEST(Construction, DocumentCompletEtAllerRetour) {
    moteur::reinitialiser_etat();
    document::ContenuFenetre contenu;
    contenu.niveaux = {
        {Valeur::parse(
            R"({"nom": "6e", "heures": 5.5, "groupes": 2, "max_par_enseignant": 3, "note": "x"})")},
        {Valeur::parse(R"({"nom": "5e", "heures": 4, "groupes": 2, "max_par_enseignant": 2})")}};
    contenu.niveaux_liste = {"6e", "5e"};
    contenu.nb_niveaux_max_global = 2;
    // "Sans ligne" is listed but has no row, so it stays in the list of names without getting an
    // entry.
    contenu.enseignants_liste = {"Élodie", "Sans ligne", "Roux"};
    auto elodie = ligne("18,5", "0", "9", "9,5");
    elodie.niveaux["6e"] = {" 2 ", true};
    elodie.niveaux["5e"] = {"", false};
    elodie.niveaux["2nde"] = {"1", true};  // a level the table no longer holds: not written
    elodie.niveau_souhait = "6e";
    contenu.lignes["Élodie"] = elodie;
    contenu.lignes["Roux"] = ligne("20", "2", "", "");
    contenu.lignes["Inconnu"] = ligne("1", "1", "", "");  // not listed: not written
    contenu.etablissement = "  Collège Est ";
    contenu.matiere = "Maths";

    const Valeur document = document::construire_document(contenu);
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : document.items()) cles.push_back(cle);
    // Vectors compare in order, so this fixes the order of the keys as well as their presence.
    EXPECT_EQ(cles, (std::vector<std::string>{"enseignants", "niveaux", "nb_niveaux_max_global",
                                              "version", "enseignants_liste", "etablissement",
                                              "matiere"}));
    EXPECT_EQ(document["enseignants"].size(), 2u);
    EXPECT_EQ(document["enseignants"]["Élodie"]["niveaux"].dump(),
              R"({"6e":{"max":"2","fixe":true},"5e":{"max":"","fixe":false}})");
    EXPECT_EQ(document["niveaux"][0]["note"], "x");
    // The 4 typed without decimals must not turn into 4.0.
    EXPECT_TRUE(document["niveaux"][1]["heures"].is_number_integer());
    EXPECT_EQ(document["etablissement"], "Collège Est");

    // What the engine reads back from it.
    moteur::charger_donnees(document::analyser(document::texte_document(document)));
    const auto& e = moteur::etat();
    EXPECT_EQ(e.enseignants, contenu.enseignants_liste);
    EXPECT_EQ(e.data.at("Élodie")->horaire, (std::pair{18.5, 0.0}));
    EXPECT_EQ(*moteur::blocs(*e.data.at("Élodie")), (std::vector<double>{9.0, 9.5}));
    EXPECT_EQ(e.data.at("Roux")->horaire, (std::pair{20.0, 2.0}));
    EXPECT_EQ(e.data.count("Sans ligne"), 0u);
    EXPECT_EQ(e.nb_niveaux_max_effectif, 2);
    // The checks above do not stop the test when they fail, so this reset still runs and later
    // tests do not inherit these teachers.
    moteur::reinitialiser_etat();
}

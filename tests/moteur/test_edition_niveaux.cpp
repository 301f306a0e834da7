/*
 * Checks how the texts typed for a level become a record, a validated change or a refusal, and how
 * a record turns back into texts. The first two tests run tables of cases through one string,
 * which holds the printed result on success or the message of the caught Erreur, so acceptance and
 * refusal are compared the same way. The other two work on hand-written records, where key order,
 * missing keys and a duplicate name matter. The level lists are passed in as arguments, with no
 * department loaded first.
 */
#include <gtest/gtest.h>

#include "moteur/departement/edition_niveaux.h"
#include "outils_moteur.h"

using moteur::FicheNiveau;
using moteur::SaisieNiveau;
using moteur::Valeur;

namespace {

// Parses the built-in levels afresh on each call, so a case cannot see what an earlier one did to
// its list.
std::vector<FicheNiveau> table() {
    std::vector<FicheNiveau> niveaux;
    for (const auto& objet : Valeur::parse(NIVEAUX_INTEGRES)) niveaux.push_back({objet});
    return niveaux;
}

}  // namespace

// The maximum is left empty in all these cases, and an accepted record gets 3. Texts are trimmed,
// 5,5 reads as 5.5, empty groups give 0, and names compare with case, so 6E is accepted beside 6e.
// Hours are fully checked before groups are read: with hours 0 and groups x, the refusal is about
// the hours.
TEST(EditionNiveaux, NouveauNiveau) {
    const struct {
        SaisieNiveau saisie;
        const char* resultat;  // the record, or the refusal
    } cas[] = {
        {{"2nde", "4.0", "0", ""},
         R"({"nom":"2nde","heures":4.0,"groupes":0,"max_par_enseignant":3})"},
        {{"  1re ", " 5,5 ", "", ""},
         R"({"nom":"1re","heures":5.5,"groupes":0,"max_par_enseignant":3})"},
        {{"6E", "4", "+2", ""}, R"({"nom":"6E","heures":4.0,"groupes":2,"max_par_enseignant":3})"},
        // Refusals, in the order of the checks.
        {{"", "mot", "x", ""}, "Veuillez entrer un nom"},
        {{"   ", "4.0", "0", ""}, "Veuillez entrer un nom"},
        {{"6e", "mot", "0", ""}, "Le niveau '6e' existe déjà"},
        {{" 3e ", "4.0", "0", ""}, "Le niveau '3e' existe déjà"},
        {{"2nde", "0", "x", ""}, "Les heures doivent être > 0"},
        {{"2nde", "-1", "0", ""}, "Les heures doivent être > 0"},
        {{"2nde", "mot", "-1", ""}, "Veuillez entrer des nombres valides"},
        {{"2nde", "", "0", ""}, "Veuillez entrer des nombres valides"},
        {{"2nde", "1e3", "0", ""}, "Veuillez entrer des nombres valides"},
        {{"2nde", "4.0", "2.5", ""}, "Veuillez entrer des nombres valides"},
        {{"2nde", "4.0", "-1", ""}, "Le nombre de groupes doit être >= 0"},
    };
    for (const auto& c : cas) {
        std::string resultat;
        try {
            // The record is compared as text, so key order and the form of the numbers (4.0, not
            // 4) count too.
            resultat = moteur::nouveau_niveau(c.saisie, table()).objet.dump();
        } catch (const moteur::Erreur& e) {
            resultat = e.what();
        }
        EXPECT_EQ(resultat, c.resultat) << c.saisie.nom << " / " << c.saisie.heures;
    }
}

// The new name is compared with the other levels: 6e may keep its own name but not take 5e. Fields
// are checked in the order name, hours, groups, maximum, so groups -2 with maximum x is refused
// for the groups. The maximum must be written as an integer, hence the refusal of 2.0, and an
// empty one gives 3.
TEST(EditionNiveaux, Modification) {
    const struct {
        std::string ancien;
        SaisieNiveau saisie;
        const char* resultat;  // "nom heures groupes max", or the refusal
    } cas[] = {
        {"6e", {"6e", "6", "9", "2"}, "6e 6.0 9 2"},  // the name may stay
        {"6e", {" Sixième ", "5,5", "", ""}, "Sixième 5.5 0 3"},
        {"6e", {"", "0", "x", "0"}, "Veuillez entrer un nom"},
        {"6e", {"5e", "4", "1", "1"}, "Le niveau '5e' existe déjà"},
        {"6e", {"6e", "0", "x", "0"}, "Les heures doivent être > 0"},
        {"6e", {"6e", "4", "x", "0"}, "Veuillez entrer des nombres valides"},
        {"6e", {"6e", "4", "-2", "x"}, "Le nombre de groupes doit être >= 0"},
        {"6e", {"6e", "4", "1", "x"}, "Veuillez entrer des nombres valides"},
        {"6e", {"6e", "4", "1", "0"}, "Le max doit être >= 1"},
        {"6e", {"6e", "4", "1", "2.0"}, "Veuillez entrer des nombres valides"},
    };
    for (const auto& c : cas) {
        std::string resultat;
        try {
            const auto m = moteur::lire_modification(c.ancien, c.saisie, table());
            EXPECT_EQ(m.ancien_nom, c.ancien);
            // Hours go through Valeur to print as a short decimal: the text 6 comes out as 6.0,
            // where std::to_string would give 6.000000.
            resultat = m.nom + " " + Valeur(m.heures).dump() + " " + std::to_string(m.groupes) +
                       " " + std::to_string(m.max_par_enseignant);
        } catch (const moteur::Erreur& e) {
            resultat = e.what();
        }
        EXPECT_EQ(resultat, c.resultat) << c.saisie.nom << " / " << c.saisie.heures;
    }
}

TEST(EditionNiveaux, ModificationEnPlace) {
    std::vector<FicheNiveau> niveaux{
        {Valeur::parse(R"({"groupes": 8, "nom": "6e", "couleur": "bleu", "heures": 5})")},
        {Valeur::parse(R"({"nom": "5e", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3})")},
        {Valeur::parse(R"({"nom": "6e", "heures": 1.0, "groupes": 1, "max_par_enseignant": 1})")},
    };
    moteur::appliquer_modification(niveaux, {"6e", "Sixième", 5.5, 7, 2});
    // Keys keep their order, the unnamed key stays, a missing key comes last; only the first
    // record of that name changes.
    EXPECT_EQ(niveaux[0].objet.dump(),
              R"({"groupes":7,"nom":"Sixième","couleur":"bleu","heures":5.5,)"
              R"("max_par_enseignant":2})");
    EXPECT_EQ(niveaux[2].objet["nom"], "6e");
    // A name that matches no record must change nothing and raise nothing.
    moteur::appliquer_modification(niveaux, {"absent", "x", 1.0, 1, 1});
    EXPECT_EQ(niveaux[1].objet["nom"], "5e");

    // The first record is now called Sixième, so the 6e removed here is the third one, and 5e
    // keeps its place.
    moteur::retirer_niveau(niveaux, "6e");
    ASSERT_EQ(niveaux.size(), 2u);
    EXPECT_EQ(niveaux[1].objet["nom"], "5e");
}

// The hours text follows the stored number: 4.0 gives 4.0, the integer 4 gives 4. Missing groups
// show as 0 and a missing maximum as 3, the same defaults that empty fields get when read.
TEST(EditionNiveaux, TextesDePreRemplissage) {
    const struct {
        const char* niveau;
        SaisieNiveau textes;
    } cas[] = {
        {R"({"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 2})",
         {"6e", "5.5", "8", "2"}},
        {R"({"nom": "5e", "heures": 4.0})", {"5e", "4.0", "0", "3"}},
        {R"({"nom": "4e", "heures": 4, "groupes": 7})", {"4e", "4", "7", "3"}},
    };
    for (const auto& c : cas) {
        const auto t = moteur::textes_niveau({Valeur::parse(c.niveau)});
        EXPECT_EQ(t.nom, c.textes.nom);
        EXPECT_EQ(t.heures, c.textes.heures);
        EXPECT_EQ(t.groupes, c.textes.groupes);
        EXPECT_EQ(t.max_par_enseignant, c.textes.max_par_enseignant);
    }
}

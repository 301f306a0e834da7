/*
 * Checks how adopter_tables replaces the engine's levels, teachers and global level limit with
 * edited tables. One test follows a successful call, where records of teachers still listed must
 * survive; the other feeds it bad tables and requires the previous state to remain. Both start
 * from the same loaded department of two teachers and two levels, and compare the state after the
 * call with values taken before it.
 */
#include <gtest/gtest.h>

#include "moteur/departement/adoption.h"
#include "moteur/departement/entrees_recherche.h"
#include "outils_moteur.h"

using moteur::etat;
using moteur::FicheNiveau;
using moteur::Valeur;

namespace {

class Adoption : public MoteurPropre {
  protected:
    // The base reset must run first, as it would wipe the department loaded here.
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(R"({
            "enseignants": {"A": {"hp": "18", "contrainte_repartition": [9.0, 9.0]},
                            "B": {"hp": "20"}},
            "niveaux": [
                {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
                {"nom": "5e", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3}
            ],
            "nb_niveaux_max_global": 3,
            "enseignants_liste": ["A", "B"]
        })");
    }

    // Wraps the JSON unchecked, so a test can also build a malformed level such as an array.
    static FicheNiveau niveau(const char* json) { return {Valeur::parse(json)}; }
};

}  // namespace

TEST_F(Adoption, PrendLesTablesDeLaFenetre) {
    // Taken before the call, to show afterwards that the very same record is still in use.
    const auto fiche_a = etat().data.at("A");
    // A teacher added in the window and synchronised: a record in `data` only.
    moteur::LignesSaisie lignes;
    // Typed with a decimal comma; the record must hold 17.5.
    lignes["C"].hp = "17,5";
    lignes["C"].hsa = "1";
    moteur::synchroniser_data({"C"}, lignes);
    const auto fiche_c = etat().data.at("C");

    // Changes the hours, groups and maximum of 6e, drops 5e and adds 2nde with 0 groups. C and A
    // have records, D has none, B is left out, and the limit goes from 3 to 2.
    moteur::adopter_tables(
        {niveau(R"({"nom": "6e", "heures": 6.0, "groupes": 7, "max_par_enseignant": 2,
                    "couleur": "bleu"})"),
         niveau(R"({"nom": "2nde", "heures": 4.0, "groupes": 0, "max_par_enseignant": 3})")},
        {"C", "A", "D"}, 2);

    const auto& e = etat();
    EXPECT_EQ(e.niveaux, (std::vector<std::string>{"6e", "2nde"}));
    EXPECT_EQ(e.nb_total_niveaux, 2);
    EXPECT_EQ(moteur::horaire_volume("6e"), 6.0);
    EXPECT_EQ(moteur::effectif("6e"), 7);
    EXPECT_EQ(moteur::max_par_enseignant("6e"), 2);
    // A dropped level must leave the lookup tables too, not just the list of names.
    EXPECT_EQ(e.horaire_volume.count("5e"), 0u);
    EXPECT_EQ(e.niveaux_data[0].objet["couleur"], "bleu");  // kept whole, as a load keeps it
    EXPECT_EQ(moteur::nb_niveaux_max_effectif(), 2);

    // Teachers in the window's order; records shared by both views and kept as the same
    // objects (the synchronised hours stay); a removed teacher leaves; a listed name without a
    // record has none.
    EXPECT_EQ(e.enseignants, (std::vector<std::string>{"C", "A", "D"}));
    ASSERT_EQ(e.enseignants_data.size(), 2u);
    EXPECT_EQ(e.enseignants_data[0], fiche_c);
    EXPECT_EQ(e.enseignants_data[1], fiche_a);
    EXPECT_EQ(e.data.at("C"), fiche_c);
    EXPECT_EQ(e.data.at("C")->horaire, (std::pair{17.5, 1.0}));
    // The tables passed in carry only A's name, so this split can come only from the kept record.
    EXPECT_EQ(e.data.at("A")->contrainte_repartition, Valeur::parse("[9.0, 9.0]"));
    EXPECT_EQ(e.data.count("B"), 0u);
    EXPECT_EQ(e.data.count("D"), 0u);
}

TEST_F(Adoption, ToutOuRien) {
    // Each case has one defect. In the second, a valid level precedes the faulty one, so levels
    // applied one by one would leave a trace; in the last, the levels are valid and only the
    // teacher list is at fault.
    const struct {
        std::vector<FicheNiveau> niveaux;
        std::vector<std::string> enseignants;
        const char* erreur;
    } cas[] = {
        {{niveau(R"({"nom": "6e", "heures": 4.0, "max_par_enseignant": 3})")}, {"A"}, "'groupes'"},
        {{niveau(R"({"nom": "6e", "heures": 4.0, "groupes": 1, "max_par_enseignant": 3})"),
          niveau(R"({"heures": 4.0, "groupes": 1, "max_par_enseignant": 3})")},
         {"A"},
         "'nom'"},
        {{niveau("[1]")}, {"A"}, "Un élément de 'niveaux' n'est pas un objet JSON"},
        {{niveau(R"({"nom": 6, "heures": 4.0, "groupes": 1, "max_par_enseignant": 3})")},
         {"A"},
         "'nom' d'un niveau n'est pas un texte"},
        {{niveau(R"({"nom": "6e", "heures": 4.0, "groupes": 1, "max_par_enseignant": 3})")},
         {"A", "B", "A"},
         "L'enseignant 'A' figure deux fois dans la liste des enseignants"},
    };
    for (const auto& c : cas) {
        // A copy, not a reference, since etat() gives access to the live state that the call might
        // change.
        const moteur::EtatMoteur avant = etat();
        EXPECT_EQ(erreur_de([&] { moteur::adopter_tables(c.niveaux, c.enseignants, 1); }),
                  c.erreur);
        const auto& apres = etat();
        EXPECT_EQ(apres.niveaux, avant.niveaux) << c.erreur;
        EXPECT_EQ(apres.niveaux_data, avant.niveaux_data) << c.erreur;
        // The 6e of the cases that give it hours has 4.0 h against the 5.5 h loaded, so even a
        // partial update would show.
        EXPECT_EQ(apres.horaire_volume, avant.horaire_volume) << c.erreur;
        EXPECT_EQ(apres.enseignants, avant.enseignants) << c.erreur;
        EXPECT_EQ(apres.enseignants_data, avant.enseignants_data) << c.erreur;
        EXPECT_EQ(apres.data, avant.data) << c.erreur;
        // The call passes 1; finding the loaded 3 proves the limit was not applied ahead of the
        // failure.
        EXPECT_EQ(apres.nb_niveaux_max_effectif, 3) << c.erreur;
    }
}

/*
 * Checks the two uses made of the rows typed for a search. lire_entrees_recherche turns the texts
 * into constraints, level limits and wished levels, or raises a message naming the teacher and
 * level at fault; synchroniser_data writes hours and blocks into the teachers' records of the
 * engine state. The tests start from the same loaded department, build rows with ligne(), then
 * change the fields they are about. Both functions take the teachers to handle as a list separate
 * from the rows, and several tests make the two disagree on purpose.
 */
#include <gtest/gtest.h>

#include "moteur/departement/entrees_recherche.h"
#include "outils_moteur.h"

using moteur::ContrainteNiveau;
using moteur::etat;
using moteur::LignesSaisie;
using moteur::TextesLigne;

namespace {

class EntreesRecherche : public MoteurPropre {
  protected:
    // The base SetUp must run first, since the department is loaded on top of what it prepares.
    // Martin starts with a pair of blocks and Aubert without one, which lets Synchronisation tell
    // a kept pair from a newly written one.
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(std::string(R"({"niveaux": )") + NIVEAUX_INTEGRES + R"(,
            "enseignants_liste": ["Martin", "Aubert"],
            "enseignants": {
                "Martin": {"hp": 18, "hsa": 2, "contrainte_repartition": [9.0, 9.0]},
                "Aubert": {"hp": 18, "hsa": 0}
            }})");
    }

    // Builds a row that reads without error when its hours do: the four levels are present but
    // empty and unticked, and the level limit is 3. A level missing from the row is a different
    // case from an empty one, so a test that needs it erases the field.
    static TextesLigne ligne(std::string hp, std::string hsa, std::string bloc1 = "",
                             std::string bloc2 = "") {
        TextesLigne l;
        l.hp = std::move(hp);
        l.hsa = std::move(hsa);
        l.bloc1 = std::move(bloc1);
        l.bloc2 = std::move(bloc2);
        for (const char* n : {"6e", "5e", "4e", "3e"}) l.niveaux[n] = {"", false};
        l.nb_niveaux_max = "3";
        return l;
    }

    static const std::vector<std::string>& niveaux() { return etat().niveaux; }
};

}  // namespace

// The text gives the maximum, and the tick makes it the exact count as well: 3 ticked gives {3,
// 3}, 3 unticked gives 3 with no exact count. A tick on an empty field sets nothing, whereas a
// ticked 0 is a real constraint that fixes the count at zero.
TEST_F(EntreesRecherche, MaximumEtFixe) {
    LignesSaisie lignes{{"Martin", ligne("18", "2")}};
    auto& champs = lignes["Martin"].niveaux;
    champs["6e"] = {"3", true};
    champs["5e"] = {" 3 ", false};
    champs["4e"] = {"", true};
    champs["3e"] = {"0", true};
    const auto entrees = moteur::lire_entrees_recherche({"Martin"}, niveaux(), lignes, 3);
    const auto& c = *entrees.contraintes.chercher("Martin");
    EXPECT_EQ(*c.chercher("6e"), (ContrainteNiveau{3, 3}));
    EXPECT_EQ(*c.chercher("5e"), (ContrainteNiveau{3, std::nullopt}));
    EXPECT_EQ(*c.chercher("4e"), (ContrainteNiveau{}));
    EXPECT_EQ(*c.chercher("3e"), (ContrainteNiveau{0, 0}));
    // Levels follow the level list.
    std::vector<std::string> ordre;
    for (const auto& [n, cn] : c) ordre.push_back(n);
    EXPECT_EQ(ordre, niveaux());
}

// Text that is not an integer and a negative integer get different messages. 2.0 belongs to the
// first kind although its value is whole, and -1 is trimmed before it is judged.
TEST_F(EntreesRecherche, MaximumIllisibleOuNegatif) {
    struct Cas {
        std::string texte;
        const char* message;
    } cas[] = {
        {"2.0", "Pour Aubert - 5e : veuillez entrer un nombre valide."},
        {"2,5", "Pour Aubert - 5e : veuillez entrer un nombre valide."},
        {"deux", "Pour Aubert - 5e : veuillez entrer un nombre valide."},
        {" -1 ", "Pour Aubert - 5e : max doit être >= 0"},
    };
    for (const auto& c : cas) {
        LignesSaisie lignes{{"Martin", ligne("18", "2")}, {"Aubert", ligne("18", "0")}};
        lignes["Aubert"].niveaux["5e"] = {c.texte, false};
        lignes["Aubert"].niveaux["4e"] = {"x", false};  // later in grid order
        EXPECT_EQ(erreur_de([&] {
                      moteur::lire_entrees_recherche({"Martin", "Aubert"}, niveaux(), lignes, 3);
                  }),
                  c.message)
            << c.texte;
    }
    // The first failing field in teacher order, then level order.
    LignesSaisie lignes{{"Martin", ligne("18", "2")}, {"Aubert", ligne("18", "0")}};
    // Both rows hold a bad field. Martin comes before Aubert in the list passed, so Martin's 3e is
    // reported whatever the place of the levels.
    lignes["Martin"].niveaux["3e"] = {"-2", false};
    lignes["Aubert"].niveaux["6e"] = {"a", false};
    EXPECT_EQ(erreur_de([&] {
                  moteur::lire_entrees_recherche({"Martin", "Aubert"}, niveaux(), lignes, 3);
              }),
              "Pour Martin - 3e : max doit être >= 0");
}

TEST_F(EntreesRecherche, LimiteDeNiveauxEtNiveauSouhaite) {
    // Of these texts, those reading as 2 or 3 are kept; the others, 1 and 4 included, quietly
    // become 3. Unlike a bad level maximum, a bad limit raises no error.
    const std::pair<const char*, std::int64_t> cas[] = {{"2", 2}, {"3", 3}, {"1", 3}, {"0", 3},
                                                        {"4", 3}, {"", 3},  {"a", 3}, {" 2 ", 2}};
    for (const auto& [texte, attendu] : cas) {
        LignesSaisie lignes{{"Martin", ligne("18", "2")}};
        lignes["Martin"].nb_niveaux_max = texte;
        const auto entrees = moteur::lire_entrees_recherche({"Martin"}, niveaux(), lignes, 3);
        EXPECT_EQ(*entrees.nb_niveaux_max.chercher("Martin"), attendu) << texte;
        // The teacher has an entry even without a wish, holding an empty optional; a missing entry
        // would be another state.
        EXPECT_EQ(*entrees.niveaux_souhaites.chercher("Martin"), std::nullopt);
    }
    LignesSaisie lignes{{"Martin", ligne("18", "2")}};
    lignes["Martin"].niveau_souhait = "6e";
    EXPECT_EQ(*moteur::lire_entrees_recherche({"Martin"}, niveaux(), lignes, 3)
                   .niveaux_souhaites.chercher("Martin"),
              std::optional<std::string>("6e"));
}

TEST_F(EntreesRecherche, SeulsLesEnseignantsAvecLigne) {
    LignesSaisie lignes{{"Aubert", ligne("18", "0")}, {"Hors liste", ligne("18", "0")}};
    // Entries are made for teachers who are both in the list and in the rows: Martin has no row
    // and Hors liste is not in the list, so Aubert alone remains.
    const auto entrees = moteur::lire_entrees_recherche({"Martin", "Aubert"}, niveaux(), lignes, 3);
    EXPECT_EQ(entrees.contraintes.size(), 1u);
    EXPECT_TRUE(entrees.contraintes.contains("Aubert"));
    // A level of the list without a field in the row gets no entry.
    lignes["Aubert"].niveaux.erase("3e");
    EXPECT_FALSE(moteur::lire_entrees_recherche({"Aubert"}, niveaux(), lignes, 3)
                     .contraintes.chercher("Aubert")
                     ->contains("3e"));
    // With no row for the one teacher asked for, nothing is collected, and that is raised as an
    // error instead of returning empty inputs.
    EXPECT_EQ(erreur_de([&] { moteur::lire_entrees_recherche({"Martin"}, niveaux(), lignes, 3); }),
              "Aucune contrainte définie");
}

TEST_F(EntreesRecherche, Synchronisation) {
    // Holds the record itself, taken before the call, so the checks below also show that it is
    // changed in place and not replaced by a new one.
    const auto martin = etat().data.at("Martin");
    const std::size_t fiches = etat().enseignants_data.size();
    LignesSaisie lignes{
        {"Martin", ligne("18,5", "0", "", "")},              // blocks emptied: the pair stays
        {"Aubert", ligne("18", "", "10", "8.0")},            // HSA empty: hours unchanged
        {"Nouveau", ligne(" 17 ", "1", "9", "7.0 ⚠️")},  // new record; marked block: no pair
        {"Sans heures", ligne("", "0", "9", "9")},           // no record, so no blocks either
    };
    // Hours and blocks are handled separately: Aubert's empty HSA leaves the hours alone, yet the
    // texts 10 and 8.0 are still stored as a pair.
    moteur::synchroniser_data({"Martin", "Aubert", "Nouveau", "Sans heures"}, lignes);
    EXPECT_EQ(martin->horaire, (std::pair{18.5, 0.0}));
    EXPECT_EQ(martin->contrainte_repartition, moteur::Valeur::parse("[9.0, 9.0]"));
    const auto& aubert = *etat().data.at("Aubert");
    EXPECT_EQ(aubert.horaire, (std::pair{18.0, 0.0}));
    EXPECT_EQ(aubert.contrainte_repartition, moteur::Valeur::parse("[10.0, 8.0]"));
    ASSERT_EQ(etat().data.count("Nouveau"), 1u);
    EXPECT_EQ(etat().data.at("Nouveau")->horaire, (std::pair{17.0, 1.0}));
    EXPECT_TRUE(etat().data.at("Nouveau")->contrainte_repartition.is_null());
    EXPECT_EQ(etat().data.count("Sans heures"), 0u);
    // The new record is in `data` only; the shared record is seen through both views.
    EXPECT_EQ(etat().enseignants_data.size(), fiches);
    // Nouveau was in the list given to the call, but the department's own list is not extended.
    EXPECT_EQ(etat().enseignants, (std::vector<std::string>{"Martin", "Aubert"}));
    EXPECT_EQ(etat().enseignants_data.front()->horaire, (std::pair{18.5, 0.0}));
    // A teacher of the rows that the list does not hold is left alone.
    moteur::synchroniser_data({"Martin"}, {{"Aubert", ligne("20", "0")}});
    // The reference still points at Aubert's record, so 20 would show here if the row had been
    // applied.
    EXPECT_EQ(aubert.horaire, (std::pair{18.0, 0.0}));
}

#include <gtest/gtest.h>

#include "moteur/affectations/affectations.h"
#include "moteur/departement/calcul.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

using moteur::AffectationEnseignant;
using moteur::ContrainteNiveau;
using moteur::etat;
using Totaux = std::vector<std::int64_t>;

namespace {

class Affectations : public MoteurPropre {
  protected:
    void SetUp() override {
        MoteurPropre::SetUp();
        charger(std::string(R"({"niveaux": )") + NIVEAUX_INTEGRES + R"(,
            "enseignants_liste": ["Souple", "Fixe", "Zero", "Libre", "Blocs", "BlocsVides"],
            "enseignants": {
                "Souple": {"hp": 18, "hsa": 2},
                "Fixe": {"hp": 18, "hsa": 0},
                "Zero": {"hp": 0, "hsa": 0},
                "Blocs": {"hp": 18, "hsa": 2, "contrainte_repartition": [9, 9]},
                "BlocsVides": {"hp": 18, "hsa": 2, "contrainte_repartition": []}
            }})");
        contraintes = sans_contraintes(etat().enseignants);
    }

    std::vector<AffectationEnseignant> generer(const std::string& nom, std::int64_t total,
                                               std::optional<std::int64_t> limite = 3) const {
        return moteur::generer_combinaisons_enseignant(nom, total, contraintes, limite);
    }

    std::vector<AffectationEnseignant> tous(const std::string& nom,
                                            std::optional<std::int64_t> limite = 3) const {
        std::vector<AffectationEnseignant> resultat;
        for (auto g : moteur::get_nb_groupes_possibles(nom))
            for (auto& d : generer(nom, g, limite)) resultat.push_back(d);
        return resultat;
    }

    moteur::ContraintesUtilisateur contraintes;
};

std::int64_t groupes(const AffectationEnseignant& d) {
    std::int64_t n = 0;
    for (const auto& [niveau, c] : d) n += c;
    return n;
}

}  // namespace

TEST_F(Affectations, TotauxPossibles) {
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Fixe"), Totaux{});  // no combination makes 18 h
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Souple"), (Totaux{4, 5}));
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Zero"), Totaux{0});
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Libre"), (Totaux{4, 5}));  // no record
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Inconnu"), (Totaux{4, 5}));
}

TEST_F(Affectations, QuinzeAffectationsPourHp18Hsa2) {
    const auto liste = tous("Souple");
    ASSERT_EQ(liste.size(), 15u);
    const AffectationEnseignant premiere{{"6e", 2}, {"5e", 0}, {"4e", 0}, {"3e", 2}};
    EXPECT_EQ(liste.front(), premiere);
    int de_quatre = 0;
    for (const auto& d : liste) {
        if (groupes(d) == 4) {
            ++de_quatre;
            EXPECT_EQ(*d.chercher("6e"), 2);
            EXPECT_EQ(moteur::total_heures(d), 19.0);
        } else {
            EXPECT_EQ(groupes(d), 5);
            EXPECT_EQ(*d.chercher("6e"), 0);
            EXPECT_EQ(moteur::total_heures(d), 20.0);
        }
    }
    EXPECT_EQ(de_quatre, 6);
    // Counts of 6e rise slowest, then 5e, 4e and 3e.
    const auto cinq = generer("Souple", 5);
    ASSERT_EQ(cinq.size(), 9u);
    EXPECT_EQ(cinq[0], (AffectationEnseignant{{"6e", 0}, {"5e", 0}, {"4e", 3}, {"3e", 2}}));
    EXPECT_EQ(cinq[8], (AffectationEnseignant{{"6e", 0}, {"5e", 3}, {"4e", 2}, {"3e", 0}}));
}

TEST_F(Affectations, LimitesDeNiveaux) {
    struct Cas {
        std::optional<std::int64_t> limite;
        std::int64_t globale;
        std::size_t attendu;
    } cas[] = {
        {3, 3, 15},
        {2, 3, 7},
        {1, 3, 0},
        {std::nullopt, 3, 15},
        // The global limit applies whatever the teacher's own.
        {3, 2, 7},
        {std::nullopt, 2, 7},
        {5, 1, 0},
    };
    for (const auto& c : cas) {
        etat().nb_niveaux_max_effectif = c.globale;
        EXPECT_EQ(tous("Souple", c.limite).size(), c.attendu)
            << "limite " << c.limite.value_or(-1) << ", globale " << c.globale;
    }
}

TEST_F(Affectations, UnAffectationAuNombreExactDeNiveauxPasse) {
    // 6e 2 + 3e 2 uses two levels: in with a limit of 2, out with 1.
    const AffectationEnseignant deux{{"6e", 2}, {"5e", 0}, {"4e", 0}, {"3e", 2}};
    auto contient = [](const auto& liste, const auto& d) {
        return std::find(liste.begin(), liste.end(), d) != liste.end();
    };
    EXPECT_TRUE(contient(generer("Souple", 4, 2), deux));
    EXPECT_FALSE(contient(generer("Souple", 4, 1), deux));
}

TEST_F(Affectations, ContraintesUtilisateur) {
    contraintes["Souple"]["6e"] = {2, 2};
    const auto liste = tous("Souple");
    EXPECT_EQ(liste.size(), 6u);
    for (const auto& d : liste) EXPECT_EQ(groupes(d), 4);

    // Every level forbidden: nothing at all, even for a service of 0 h and a total of 0.
    for (auto& [niveau, c] : contraintes["Zero"]) c.max = 0;
    EXPECT_TRUE(generer("Zero", 0).empty());
    // One allowed level, a service of 0 h and a total of 0: the all-zero assignment.
    contraintes["Zero"]["5e"].max = std::nullopt;
    const auto zero = generer("Zero", 0);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0], (AffectationEnseignant{{"5e", 0}, {"6e", 0}, {"4e", 0}, {"3e", 0}}));

    // An exact count on a forbidden level can never hold.
    contraintes["Souple"] = sans_contraintes({"Souple"})["Souple"];
    contraintes["Souple"]["6e"] = {0, 1};
    EXPECT_TRUE(tous("Souple").empty());
}

// Entries: allowed levels by hours (most first, ties in level order), then the others.
TEST_F(Affectations, OrdreDesEntrees) {
    charger(R"({"niveaux": [
        {"nom": "p", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "q", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "r", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3},
        {"nom": "s", "heures": 6.0, "groupes": 8, "max_par_enseignant": 3}
    ]})");
    contraintes = sans_contraintes({"Souple"});
    contraintes["Souple"]["s"].max = 0;
    const auto liste = generer("Souple", 4);
    ASSERT_FALSE(liste.empty());
    std::vector<std::string> cles;
    for (const auto& [niveau, c] : liste.front()) cles.push_back(niveau);
    EXPECT_EQ(cles, (std::vector<std::string>{"q", "p", "r", "s"}));
}

TEST_F(Affectations, SansEnregistrementToutServiceConvient) {
    // Every combination of 4 groups within the limits (3, 3, 3, 2) and at most 3 levels.
    const auto liste = generer("Libre", 4);
    std::size_t attendu = 0;
    for (int a = 0; a <= 3; ++a)
        for (int b = 0; b <= 3; ++b)
            for (int c = 0; c <= 3; ++c)
                for (int d = 0; d <= 2; ++d)
                    if (a + b + c + d == 4 && (a > 0) + (b > 0) + (c > 0) + (d > 0) <= 3) ++attendu;
    EXPECT_EQ(liste.size(), attendu);
}

TEST_F(Affectations, Blocs) {
    // Blocks (9, 9): 4 groups of 19 h need targets of 9.5 (5.5 + 4.0 each): the two 6e apart;
    // 5 groups of 20 h need 10 each, out of reach with 4.0 h groups.
    const auto liste = tous("Blocs");
    EXPECT_EQ(liste.size(), 6u);
    for (const auto& d : liste) EXPECT_EQ(groupes(d), 4);
    // An empty split is no split.
    EXPECT_EQ(tous("BlocsVides").size(), 15u);
}

TEST_F(Affectations, EntreeManquante) {
    EXPECT_EQ(erreur_de([&] { generer("Absent", 4); }), "'Absent'");
    contraintes["Souple"].erase("4e");
    EXPECT_EQ(erreur_de([&] { generer("Souple", 4); }), "'4e'");
}

TEST_F(Affectations, ValeurDeMauvaisTypeSignalee) {
    etat().horaire_volume["5e"] = "4.0";
    const auto message = erreur_de([&] { generer("Souple", 4); });
    EXPECT_NE(message.find("'heures' du niveau '5e'"), std::string::npos) << message;
    EXPECT_NE(erreur_de([] { moteur::get_nb_groupes_possibles("Souple"); }), "");
}

// A hand-edited document must not make the enumeration walk a whole product of ranges.
TEST_F(Affectations, GrandsDocumentsSansExplosion) {
    std::string niveaux = "[";
    for (int i = 0; i < 30; ++i)
        niveaux += std::string(i ? "," : "") + R"({"nom": "N)" + std::to_string(i) +
                   R"(", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3})";
    charger(R"({"niveaux": )" + niveaux + "]}");
    contraintes = sans_contraintes({"Souple"});
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Souple"), Totaux{5});
    // 5 groups on at most 2 of 30 levels, at most 3 per level: 3 + 2 or 2 + 3 on 435 pairs.
    EXPECT_EQ(generer("Souple", 5, 2).size(), 435u * 2);

    charger(R"({"niveaux": [
        {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 1000000000},
        {"nom": "5e", "heures": 4.0, "groupes": 8, "max_par_enseignant": 1000000000},
        {"nom": "4e", "heures": 4.0, "groupes": 7, "max_par_enseignant": 1000000000},
        {"nom": "3e", "heures": 4.0, "groupes": 7, "max_par_enseignant": 1000000000}
    ]})");
    contraintes = sans_contraintes({"Souple", "Libre"});
    EXPECT_EQ(moteur::get_nb_groupes_possibles("Souple"), (Totaux{4, 5}));
    // 5 groups of 4.0 h: one level (3 ways), two (3 pairs × 4 splits), three (1 × 6 splits).
    EXPECT_EQ(generer("Souple", 5).size(), 3u + 12u + 6u);
    EXPECT_EQ(generer("Souple", 4).size(),
              simple::generer_combinaisons_enseignant("Souple", 4, contraintes, 3).size());
    // Without record, any 5 groups on at most 3 levels: 4 + 6 × 4 + 4 × 6.
    EXPECT_EQ(generer("Libre", 5).size(), 4u + 24u + 24u);
}

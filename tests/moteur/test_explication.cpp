// Why a search finds nothing: the causes on small departments built to show each of them, and
// the single changes that give solutions, counted again by the plain search of the tests.
#include <gtest/gtest.h>

#include <random>

#include "instances_aleatoires.h"
#include "moteur/explication.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "moteur/saisie.h"
#include "outils_moteur.h"
#include "recherche_simple.h"

using moteur::Assouplissement;
using moteur::Cause;
using moteur::etat;
using moteur::TypeAssouplissement;

namespace {

// The inputs of one search over the loaded department.
struct Entrees {
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    std::optional<std::vector<std::string>> liste;
};

// Changes one teacher's inputs, or its record in the engine state, the way the change describes
// it: what the plain search then counts must be what the explanation announced.
void appliquer(const Assouplissement& a, Entrees& entrees) {
    auto& contrainte = entrees.contraintes[a.enseignant];
    switch (a.type) {
        case TypeAssouplissement::max: {
            auto& c = contrainte[a.niveau];
            if (c.exact == c.max) c.exact = a.entier;
            c.max = a.entier;
            break;
        }
        case TypeAssouplissement::fixe:
            contrainte[a.niveau].exact.reset();
            break;
        case TypeAssouplissement::hsa:
            etat().data.at(a.enseignant)->horaire.second = a.hsa;
            break;
        case TypeAssouplissement::nb_niveaux_max:
            entrees.limites[a.enseignant] = a.entier;
            break;
        case TypeAssouplissement::niveau_souhait:
            entrees.souhaits[a.enseignant].reset();
            break;
        case TypeAssouplissement::blocs:
            etat().data.at(a.enseignant)->contrainte_repartition = nullptr;
            break;
    }
}

std::uint64_t compter_simplement(const Entrees& e) {
    return simple::rechercher_solutions(e.contraintes, e.souhaits, e.limites, e.liste).size();
}

// The teachers' records as a comparable text (hours and blocks).
std::string fiches() {
    std::string texte;
    for (const auto& [nom, fiche] : etat().data)
        texte += nom + " " + std::to_string(fiche->horaire.first) + " " +
                 std::to_string(fiche->horaire.second) + " " +
                 fiche->contrainte_repartition.dump() + "\n";
    return texte;
}

// Every single change, found and counted independently with the plain search: each that
// gives solutions, a removed maximum only when it gives more than the raised one (and than
// unticking "Fixe"); most solutions first, at most ten.
std::vector<Assouplissement> assouplissements_attendus(const Entrees& entrees) {
    const std::vector<std::string> liste = entrees.liste.value_or(etat().enseignants);
    std::vector<Assouplissement> trouves;
    auto essayer = [&](Assouplissement a) {
        const std::string avant = fiches();
        Entrees modifiees = entrees;
        const auto sauvegarde = etat().data.count(a.enseignant)
                                    ? std::optional(*etat().data.at(a.enseignant))
                                    : std::nullopt;
        appliquer(a, modifiees);
        a.nombre_solutions = compter_simplement(modifiees);
        if (sauvegarde) *etat().data.at(a.enseignant) = *sauvegarde;
        EXPECT_EQ(fiches(), avant);
        if (a.nombre_solutions > 0) trouves.push_back(a);
        return a.nombre_solutions;
    };
    double hp = 0, hsa = 0;
    for (const auto& e : liste)
        if (auto f = moteur::fiche_enseignant(e)) {
            hp += f->horaire.first;
            hsa += f->horaire.second;
        }
    const double niveaux = moteur::total_heures_niveaux(etat().niveaux_data);
    for (const auto& e : liste) {
        const auto& contraintes = *entrees.contraintes.chercher(e);
        for (const auto& n : etat().niveaux) {
            const auto& c = *contraintes.chercher(n);
            if (!c.max) continue;
            auto suffit = essayer({TypeAssouplissement::max, e, n, *c.max + 1, 0, "", 0});
            if (c.exact == c.max) {
                Entrees decochee = entrees;
                decochee.contraintes[e][n].exact.reset();
                suffit = std::max(suffit, moteur::Compte(compter_simplement(decochee)));
            }
            // A removed maximum is listed only when it gives more.
            const auto sans_max = essayer({TypeAssouplissement::max, e, n, std::nullopt, 0, "", 0});
            if (sans_max > 0 && sans_max <= suffit) trouves.pop_back();
        }
        for (const auto& n : etat().niveaux)
            if (contraintes.chercher(n)->exact)
                essayer({TypeAssouplissement::fixe, e, n, std::nullopt, 0, "", 0});
        if (auto f = moteur::fiche_enseignant(e);
            f && moteur::compatibilite_globale({niveaux, hp, hsa + 1}))
            essayer({TypeAssouplissement::hsa, e, "", std::nullopt, f->horaire.second + 1, "", 0});
        if (auto l = *entrees.limites.chercher(e); l && *l < moteur::nb_niveaux_max_effectif())
            essayer({TypeAssouplissement::nb_niveaux_max, e, "", *l + 1, 0, "", 0});
        if (*entrees.souhaits.chercher(e))
            essayer({TypeAssouplissement::niveau_souhait, e, "", std::nullopt, 0, "", 0});
        if (auto f = moteur::fiche_enseignant(e);
            f && f->contrainte_repartition.is_array() && !f->contrainte_repartition.empty())
            essayer({TypeAssouplissement::blocs, e, "", std::nullopt, 0, "", 0});
    }
    std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) {
        return a.nombre_solutions > b.nombre_solutions;
    });
    if (trouves.size() > moteur::NB_ASSOUPLISSEMENTS_MAX)
        trouves.resize(moteur::NB_ASSOUPLISSEMENTS_MAX);
    return trouves;
}

// A change as one comparable line (the message left out).
std::string resume(const Assouplissement& a) {
    return std::string(moteur::nom_type(a.type)) + " " + a.enseignant + " " + a.niveau + " " +
           (a.entier ? std::to_string(*a.entier) : "-") + " " + std::to_string(a.hsa) + " -> " +
           nombres::entier(a.nombre_solutions);
}

std::vector<std::string> resumes(const std::vector<Assouplissement>& liste) {
    std::vector<std::string> lignes;
    for (const auto& a : liste) lignes.push_back(resume(a));
    return lignes;
}

class Explication : public MoteurPropre {
  protected:
    // Loads the department and gives every listed teacher empty inputs (level limit 3).
    void departement(const std::string& json) {
        charger(json);
        entrees = {};
        entrees.contraintes = sans_contraintes(etat().enseignants);
        for (const auto& e : etat().enseignants) {
            entrees.souhaits[e] = std::nullopt;
            entrees.limites[e] = 3;
        }
    }

    moteur::Explication expliquer() const {
        EXPECT_EQ(moteur::rechercher_solutions(entrees.contraintes, entrees.souhaits,
                                               entrees.limites, entrees.liste)
                      .size(),
                  0u);
        const std::string avant = fiches();
        auto explication = moteur::expliquer_absence_de_solution(
            entrees.contraintes, entrees.souhaits, entrees.limites, entrees.liste);
        EXPECT_EQ(fiches(), avant) << "the engine state is only read";
        return explication;
    }

    // Every change listed, applied to the inputs and counted again by the plain search.
    void verifier_assouplissements(const moteur::Explication& explication) {
        EXPECT_EQ(resumes(explication.assouplissements),
                  resumes(assouplissements_attendus(entrees)));
    }

    Entrees entrees;
};

// Two levels of 4.5 h, 4 groups each; teachers A and B at 18 h.
const char* const DEUX_NIVEAUX = R"({
    "niveaux": [
        {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}
    ],
    "enseignants_liste": ["A", "B"],
    "enseignants": {"A": {"hp": 18, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}
})";

}  // namespace

TEST_F(Explication, UnEnseignantSansAffectation) {
    const std::string integres = std::string(R"({"niveaux": )") + NIVEAUX_INTEGRES;
    struct Cas {
        const char* nom;
        std::string document;
        std::function<void(Entrees&)> entrees;
        const char* enseignant;
        const char* cause;
    };
    const Cas cas[] = {
        {"every level forbidden", std::string(DEUX_NIVEAUX),
         [](Entrees& e) {
             e.contraintes["A"]["6e"].max = 0;
             e.contraintes["A"]["5e"].max = 0;
         },
         "A", "A n'a aucun niveau autorisé : son maximum est 0 pour chaque niveau."},
        {"hours that no combination makes",
         integres + R"(, "enseignants_liste": ["A"], "enseignants": {"A": {"hp": 18}}})",
         [](Entrees&) {}, "A",
         "Aucune combinaison de groupes (5.5 h et 4.0 h) ne fait exactement les 18.0 h de A "
         "(HP 18.0, HSA 0.0)."},
        {"hours with HSA",
         integres + R"(, "enseignants_liste": ["A"], "enseignants": {"A": {"hp": 1, "hsa": 2}}})",
         [](Entrees&) {}, "A",
         "Aucune combinaison de groupes (5.5 h et 4.0 h) ne fait entre 1.0 h et 3.0 h pour A "
         "(HP 1.0, HSA 2.0)."},
        // 5.5 + 4.5 + 4.0 + 4.0 is the only way to 18 h, and no part of it makes 9 h.
        {"a split that no combination meets", R"({
            "niveaux": [
                {"nom": "6e", "heures": 5.5, "groupes": 1, "max_par_enseignant": 1},
                {"nom": "5e", "heures": 4.5, "groupes": 1, "max_par_enseignant": 1},
                {"nom": "4e", "heures": 4.0, "groupes": 2, "max_par_enseignant": 2}
            ],
            "enseignants_liste": ["A"],
            "enseignants": {"A": {"hp": 18, "contrainte_repartition": [9, 9]}}})",
         [](Entrees&) {}, "A",
         "Aucune répartition possible de A ne se partage en blocs de 9.0 h et 9.0 h."},
        // B could take four groups of 6e, none of 5e.
        {"a wished level the teacher cannot take", R"({
            "niveaux": [
                {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4},
                {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4}
            ],
            "enseignants_liste": ["A", "B"],
            "enseignants": {"A": {"hp": 18, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}})",
         [](Entrees& e) {
             e.contraintes["B"]["5e"].max = 0;
             e.souhaits["B"] = "5e";
         },
         "B",
         "B ne peut prendre aucun groupe de son niveau souhaité (5e) avec ses autres "
         "contraintes."},
        {"a wished level that is not a level", std::string(DEUX_NIVEAUX),
         [](Entrees& e) { e.souhaits["B"] = "2nde"; }, "B",
         "Le niveau souhaité de B (2nde) n'est pas un niveau du département."},
        // Four groups need both levels at three per level.
        {"the teacher's own limits together", std::string(DEUX_NIVEAUX),
         [](Entrees& e) { e.limites["A"] = 1; }, "A",
         "Aucune répartition ne convient à A : ses heures, ses maxima, ses nombres fixés et sa "
         "limite de niveaux ne se combinent pas avec les groupes à couvrir."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        moteur::reinitialiser_etat();
        departement(c.document);
        c.entrees(entrees);
        const auto explication = expliquer();
        ASSERT_EQ(explication.causes.size(), 1u);
        const Cause& cause = explication.causes[0];
        EXPECT_EQ(cause.message, c.cause);
        EXPECT_EQ(cause.enseignant, c.enseignant);
        EXPECT_EQ(cause.niveau, std::nullopt);
        verifier_assouplissements(explication);
    }
}

TEST_F(Explication, NiveauxImpossiblesACouvrirOuADepasser) {
    // A and B may take one group of 6e each: 6e cannot be covered, 5e must be exceeded.
    departement(DEUX_NIVEAUX);
    entrees.contraintes["A"]["6e"].max = 1;
    entrees.contraintes["B"]["6e"].max = 1;
    const auto explication = expliquer();
    EXPECT_EQ(explication.causes,
              (std::vector<Cause>{
                  {"Le niveau 6e a 4 groupe(s), mais les enseignants ne peuvent en prendre que 2 "
                   "au plus ensemble.",
                   std::nullopt, "6e"},
                  {"Le niveau 5e n'a que 4 groupe(s), mais les nombres fixés et les minimums des "
                   "enseignants en demandent au moins 6.",
                   std::nullopt, "5e"}}));
    // One more group of 6e is not enough; without the maximum, 3 + 1 makes it.
    ASSERT_EQ(explication.assouplissements.size(), 2u);
    EXPECT_EQ(explication.assouplissements[0].message, "retirer le maximum de A en 6e (1)");
    EXPECT_EQ(explication.assouplissements[1].message, "retirer le maximum de B en 6e (1)");
    verifier_assouplissements(explication);
}

TEST_F(Explication, LaCombinaisonSeule) {
    // Four groups per teacher and level: A is fixed at 2 + 2, B limited to one level (4 + 0 or
    // 0 + 4). Each level's bounds hold, no pair of assignments covers both.
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4},
            {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4}
        ],
        "enseignants_liste": ["A", "B"],
        "enseignants": {"A": {"hp": 18, "hsa": 0}, "B": {"hp": 18, "hsa": 0}}
    })");
    entrees.contraintes["A"]["6e"] = {2, 2};
    entrees.limites["B"] = 1;
    const auto explication = expliquer();
    EXPECT_EQ(explication.causes,
              (std::vector<Cause>{{"Chaque enseignant et chaque niveau est possible séparément ; "
                                   "c'est leur combinaison qui est impossible.",
                                   std::nullopt, std::nullopt}}));
    std::vector<std::string> messages;
    for (const auto& a : explication.assouplissements)
        messages.push_back(a.message + " : " + moteur::texte_solutions(a.nombre_solutions));
    // Most solutions first, then in the order tried.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "retirer le nombre fixe de groupes de A en 6e (2) : 2 solution(s)",
                            "décocher « Fixe » pour A en 6e : 1 solution(s)",
                            "autoriser 2 niveaux à B au lieu de 1 : 1 solution(s)",
                        }));
    const auto& retrait = explication.assouplissements[0];
    EXPECT_EQ(retrait.type, TypeAssouplissement::max);
    EXPECT_EQ(retrait.enseignant, "A");
    EXPECT_EQ(retrait.niveau, "6e");
    EXPECT_EQ(retrait.entier, std::nullopt);
    EXPECT_EQ(explication.assouplissements[2].entier, 2);
    verifier_assouplissements(explication);
}

TEST_F(Explication, HeuresEtBlocsSansToucherALEtat) {
    // A at 19 h without HSA cannot be served; B's only way to 18 h (5.5 + 4.5 + 4.0 + 4.0)
    // does not split into 9 h + 9 h.
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 5.5, "groupes": 2, "max_par_enseignant": 1},
            {"nom": "5e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2},
            {"nom": "4e", "heures": 4.0, "groupes": 4, "max_par_enseignant": 2}
        ],
        "enseignants_liste": ["A", "B"],
        "enseignants": {"A": {"hp": 19, "hsa": 0},
                        "B": {"hp": 18, "hsa": 0, "contrainte_repartition": [9, 9]}}
    })");
    const auto explication = expliquer();
    EXPECT_EQ(explication.causes,
              (std::vector<Cause>{
                  {"Aucune combinaison de groupes (5.5 h, 4.5 h et 4.0 h) ne fait exactement les "
                   "19.0 h de A (HP 19.0, HSA 0.0).",
                   "A", std::nullopt},
                  {"Aucune répartition possible de B ne se partage en blocs de 9.0 h et 9.0 h.",
                   "B", std::nullopt}}));
    // Two teachers without assignments: no single change helps.
    EXPECT_TRUE(explication.assouplissements.empty());

    // A at 18 h + 1: only B remains, and dropping the split is what helps (one more hour of
    // HSA for B is tried, and the hours rule now allows it, but gives nothing).
    etat().data.at("A")->horaire = {18.0, 1.0};
    const auto seconde = expliquer();
    ASSERT_EQ(seconde.causes.size(), 1u);
    EXPECT_EQ(seconde.causes[0].enseignant, "B");
    ASSERT_EQ(seconde.assouplissements.size(), 1u);
    EXPECT_EQ(seconde.assouplissements[0].type, TypeAssouplissement::blocs);
    EXPECT_EQ(seconde.assouplissements[0].message,
              "retirer la répartition en blocs de B (9.0 h et 9.0 h)");
    verifier_assouplissements(seconde);
}

TEST_F(Explication, AuPlusDixLesPlusFructueusesDabord) {
    // Thirteen groups for twelve teachers who may take one each: any one of them taking a second
    // group solves it, and only the first ten are listed.
    std::string json = R"({"niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 13,
                           "max_par_enseignant": 2}], "enseignants_liste": [)";
    std::string fiches_json;
    for (int i = 1; i <= 12; ++i) {
        const std::string nom = (i < 10 ? "T0" : "T") + std::to_string(i);
        json += (i > 1 ? ", \"" : "\"") + nom + "\"";
        fiches_json += (i > 1 ? ", \"" : "\"") + nom + R"(": {"hp": 4.5, "hsa": 4.5})";
    }
    departement(json + R"(], "enseignants": {)" + fiches_json + "}}");
    for (const auto& e : etat().enseignants) entrees.contraintes[e]["6e"].max = 1;
    const auto explication = expliquer();
    ASSERT_EQ(explication.causes.size(), 1u);
    EXPECT_EQ(explication.causes[0].niveau, "6e");
    ASSERT_EQ(explication.assouplissements.size(), 10u);
    EXPECT_EQ(explication.assouplissements[0].message, "porter le maximum de T01 en 6e de 1 à 2");
    EXPECT_EQ(explication.assouplissements[9].enseignant, "T10");
    verifier_assouplissements(explication);
}

TEST_F(Explication, DepartementsAleatoiresCommeLaRechercheSimple) {
    std::mt19937_64 alea(0x6578706c);
    int expliques = 0, avec_assouplissements = 0;
    for (int i = 0; i < 3000 && expliques < 250; ++i) {
        const InstanceAleatoire inst = instance_aleatoire(alea);
        moteur::reinitialiser_etat();
        moteur::charger_donnees(inst.document);
        entrees = {inst.contraintes, inst.souhaits, inst.limites, inst.liste};
        const std::vector<std::string> liste = inst.liste.value_or(etat().enseignants);
        // Complete inputs whose search is empty.
        bool complet = true;
        for (const auto& e : liste) {
            const auto* c = inst.contraintes.chercher(e);
            complet = complet && c && inst.souhaits.contains(e) && inst.limites.contains(e);
            for (const auto& n : etat().niveaux) complet = complet && c && c->contains(n);
        }
        if (!complet) continue;
        std::uint64_t nombre = 1;
        if (!erreur_de([&] { nombre = compter_simplement(entrees); }).empty() || nombre != 0)
            continue;
        SCOPED_TRACE(inst.description());
        const auto explication = expliquer();
        ++expliques;
        ASSERT_FALSE(explication.causes.empty());
        const auto& niveaux = etat().niveaux;
        for (const auto& cause : explication.causes) {
            EXPECT_TRUE(!cause.enseignant ||
                        std::find(liste.begin(), liste.end(), *cause.enseignant) != liste.end());
            EXPECT_TRUE(!cause.niveau ||
                        std::find(niveaux.begin(), niveaux.end(), *cause.niveau) != niveaux.end());
            // The combination is named only alone.
            EXPECT_TRUE(cause.enseignant || cause.niveau || explication.causes.size() == 1u);
        }
        if (!explication.assouplissements.empty()) ++avec_assouplissements;
        verifier_assouplissements(explication);
        if (HasFailure()) break;
    }
    EXPECT_GE(expliques, 100);
    EXPECT_GE(avec_assouplissements, 20);
}

// Why a search finds nothing: the causes on small departments built to show each of them, and
// the changes that give solutions, single or in pairs, counted again by the plain search of the
// tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "instances_aleatoires.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/saisie.h"
#include "moteur/explication/explication.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "outils_moteur.h"
#include "recherche_simple.h"
#include "support/departements.h"

namespace moteur {
// Causes print as their sentences in failure messages.
void PrintTo(const Cause& cause, std::ostream* flux) { *flux << cause.message; }
}  // namespace moteur

using moteur::Assouplissement;
using moteur::Cause;
using moteur::etat;
using moteur::TypeAssouplissement;

namespace {

// The inputs of one search over the loaded department, and the pins of its view.
struct Entrees {
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    std::optional<std::vector<std::string>> liste;
    std::vector<moteur::Fixation> fixations;
};

// Changes one teacher's inputs, or its record in the engine state, the way the change describes
// it: what the plain search then counts must be what the explanation announced.
void appliquer(const Assouplissement& a, Entrees& entrees) {
    if (a.type == TypeAssouplissement::paire) {
        for (const auto& changement : a.changements) appliquer(changement, entrees);
        return;
    }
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
            etat().data.at(a.enseignant)->horaire.second = a.heures;
            break;
        case TypeAssouplissement::hp:
            etat().data.at(a.enseignant)->horaire.first = a.heures;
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
        case TypeAssouplissement::fixation: {
            const moteur::Fixation f{a.enseignant, a.niveau, *a.entier};
            auto& fixations = entrees.fixations;
            fixations.erase(std::find(fixations.begin(), fixations.end(), f));
            break;
        }
        case TypeAssouplissement::paire:
            break;
    }
}

// The plain search's solutions that satisfy every pin.
std::uint64_t compter_simplement(const Entrees& e) {
    const auto& niveaux = etat().niveaux;
    std::uint64_t nombre = 0;
    for (const auto& cle :
         simple::rechercher_solutions(e.contraintes, e.souhaits, e.limites, e.liste)) {
        bool garde = true;
        for (const auto& f : e.fixations)
            for (const auto& [nom, comptes] : cle)
                if (nom == f.enseignant)
                    garde = garde && comptes[std::find(niveaux.begin(), niveaux.end(), f.niveau) -
                                             niveaux.begin()] == f.groupes;
        nombre += garde;
    }
    return nombre;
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

// The number of solutions once `a` is made, counted by the plain search; the engine state is
// left as it was.
std::uint64_t compter_change(const Assouplissement& a, const Entrees& entrees) {
    const std::string avant = fiches();
    std::vector<std::pair<std::string, moteur::FicheEnseignant>> sauvegardes;
    for (const auto& [nom, fiche] : etat().data) sauvegardes.emplace_back(nom, *fiche);
    Entrees modifiees = entrees;
    appliquer(a, modifiees);
    const std::uint64_t nombre = compter_simplement(modifiees);
    for (const auto& [nom, fiche] : sauvegardes) *etat().data.at(nom) = fiche;
    EXPECT_EQ(fiches(), avant);
    return nombre;
}

// The hours sums of teacher e's assignments whatever its service, by the plain generator given
// a service that any hours fit: every other filter, the wished level and the pins. The sums
// that HP and HSA changes aim at.
std::vector<double> sommes_possibles(const std::string& e, const Entrees& entrees) {
    const auto& niveaux = etat().niveaux;
    auto& fiche = *etat().data.at(e);
    const auto service = fiche.horaire;
    fiche.horaire = {0.0, 1e9};
    std::set<double> sommes;
    const auto& souhait = *entrees.souhaits.chercher(e);
    for (std::int64_t g : simple::get_nb_groupes_possibles(e))
        for (const auto& d : simple::generer_combinaisons_enseignant(
                 e, g, entrees.contraintes, *entrees.limites.chercher(e))) {
            bool garde = !souhait || (d.chercher(*souhait) && *d.chercher(*souhait) >= 1);
            for (const auto& f : entrees.fixations)
                garde = garde && (f.enseignant != e || *d.chercher(f.niveau) == f.groupes);
            double heures = 0.0;
            for (const auto& n : niveaux)
                heures += static_cast<double>(*d.chercher(n)) * moteur::horaire_volume(n);
            if (garde) sommes.insert(heures);
        }
    fiche.horaire = service;
    return {sommes.begin(), sommes.end()};
}

// The least and most hours among teacher e's assignments as they stand (with the wished level
// and the pins), by the plain generator; nothing when it has none.
std::optional<std::pair<double, double>> heures_extremes(const std::string& e,
                                                         const Entrees& entrees) {
    std::optional<std::pair<double, double>> extremes;
    const auto& souhait = *entrees.souhaits.chercher(e);
    for (std::int64_t g : simple::get_nb_groupes_possibles(e))
        for (const auto& d : simple::generer_combinaisons_enseignant(
                 e, g, entrees.contraintes, *entrees.limites.chercher(e))) {
            bool garde = !souhait || (d.chercher(*souhait) && *d.chercher(*souhait) >= 1);
            for (const auto& f : entrees.fixations)
                garde = garde && (f.enseignant != e || *d.chercher(f.niveau) == f.groupes);
            if (!garde) continue;
            const double h = moteur::total_heures(d);
            extremes = extremes
                           ? std::pair{std::min(extremes->first, h), std::max(extremes->second, h)}
                           : std::pair{h, h};
        }
    return extremes;
}

// The global hours rule with teacher `e`'s service replaced.
bool regle(const std::vector<std::string>& liste, const std::string& e,
           std::pair<double, double> service) {
    double hp = 0, hsa = 0;
    for (const auto& nom : liste)
        if (auto f = moteur::fiche_enseignant(nom)) {
            const auto s = nom == e ? service : f->horaire;
            hp += s.first;
            hsa += s.second;
        }
    return moteur::compatibilite_globale(
        {moteur::total_heures_niveaux(etat().niveaux_data), hp, hsa});
}

Assouplissement changement(TypeAssouplissement type, const std::string& e, const std::string& n,
                           std::optional<std::int64_t> entier, double heures = 0.0) {
    return {.type = type, .enseignant = e, .niveau = n, .entier = entier, .heures = heures};
}

bool est_fixe(const moteur::ContrainteNiveau& c) { return c.exact && c.exact == c.max; }

// Every single change, found and counted independently with the plain search, in the order
// tried: per teacher, per level the maximum raised and removed (a removed fixed count left out
// when unticking "Fixe" gives as much), "Fixe" unticked; the least HSA, the nearest HP above and
// below that give solutions within the hours rule; one more level, no wished level, no blocks,
// each pin removed. Those that give solutions, most first, at most ten.
std::vector<Assouplissement> assouplissements_attendus(const Entrees& entrees) {
    const std::vector<std::string> liste = entrees.liste.value_or(etat().enseignants);
    std::vector<Assouplissement> trouves;
    auto essayer = [&](Assouplissement a) {
        a.nombre_solutions = compter_change(a, entrees);
        if (a.nombre_solutions > 0) trouves.push_back(a);
        return a.nombre_solutions;
    };
    constexpr double INFINI = std::numeric_limits<double>::infinity();
    const double heures_niveaux = moteur::total_heures_niveaux(etat().niveaux_data);
    std::map<std::string, std::optional<std::pair<double, double>>> extremes;
    for (const auto& e : liste) extremes[e] = heures_extremes(e, entrees);
    for (const auto& e : liste) {
        const auto& contraintes = *entrees.contraintes.chercher(e);
        for (const auto& n : etat().niveaux) {
            const auto& c = *contraintes.chercher(n);
            if (!c.max) continue;
            essayer(changement(TypeAssouplissement::max, e, n, *c.max + 1));
            const auto sans_max = essayer(changement(TypeAssouplissement::max, e, n, {}));
            if (sans_max > 0 && est_fixe(c) &&
                sans_max ==
                    compter_change(changement(TypeAssouplissement::fixe, e, n, {}), entrees))
                trouves.pop_back();
        }
        for (const auto& n : etat().niveaux)
            if (contraintes.chercher(n)->exact)
                essayer(changement(TypeAssouplissement::fixe, e, n, {}));
        if (auto f = moteur::fiche_enseignant(e)) {
            const auto [hp, hsa] = f->horaire;
            const std::vector<double> sommes = sommes_possibles(e, entrees);
            // In a solution, the teacher takes the groups' hours less what the others take: a
            // window of hours outside that range gives nothing.
            double plancher = heures_niveaux - 1e-9, plafond = heures_niveaux + 1e-9;
            for (const auto& autre : liste) {
                if (autre == e) continue;
                const auto& x = extremes.at(autre);
                plafond -= x ? x->first : INFINI;
                plancher -= x ? x->second : INFINI;
            }
            // The least HSA that reaches each sum above HP + HSA; the first that gives solutions.
            std::vector<double> valeurs;
            for (double s : sommes) {
                if (!(s > hp + hsa) || s > plafond) continue;
                double v = s - hp;
                while (hp + v < s) v = std::nextafter(v, INFINI);
                if (regle(liste, e, {hp, v})) valeurs.push_back(v);
            }
            for (double v : valeurs)
                if (essayer(changement(TypeAssouplissement::hsa, e, "", {}, v)) > 0) break;
            // The nearest HP above, then below.
            for (double s : sommes) {
                if (!(s > hp + hsa)) continue;
                double v = s - hsa;
                while (v + hsa < s) v = std::nextafter(v, INFINI);
                if (!(v > hp) || v > plafond || !regle(liste, e, {v, hsa})) continue;
                if (essayer(changement(TypeAssouplissement::hp, e, "", {}, v)) > 0) break;
            }
            for (auto s = sommes.rbegin(); s != sommes.rend(); ++s) {
                if (!(*s < hp) || *s + hsa < plancher || !regle(liste, e, {*s, hsa})) continue;
                if (essayer(changement(TypeAssouplissement::hp, e, "", {}, *s)) > 0) break;
            }
        }
        if (auto l = *entrees.limites.chercher(e); l && *l < moteur::nb_niveaux_max_effectif())
            essayer(changement(TypeAssouplissement::nb_niveaux_max, e, "", *l + 1));
        if (*entrees.souhaits.chercher(e))
            essayer(changement(TypeAssouplissement::niveau_souhait, e, "", {}));
        if (auto f = moteur::fiche_enseignant(e);
            f && f->contrainte_repartition.is_array() && !f->contrainte_repartition.empty())
            essayer(changement(TypeAssouplissement::blocs, e, "", {}));
        for (const auto& f : entrees.fixations)
            if (f.enseignant == e)
                essayer(changement(TypeAssouplissement::fixation, e, f.niveau, f.groupes));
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
    if (a.type == TypeAssouplissement::paire)
        return resume(a.changements[0]) + " + " + resume(a.changements[1]) + " -> " +
               nombres::entier(a.nombre_solutions);
    return std::string(moteur::nom_type(a.type)) + " " + a.enseignant + " " + a.niveau + " " +
           (a.entier ? std::to_string(*a.entier) : "-") + " " + nombres::decimal(a.heures) +
           " -> " + nombres::entier(a.nombre_solutions);
}

std::vector<std::string> resumes(const std::vector<Assouplissement>& liste) {
    std::vector<std::string> lignes;
    for (const auto& a : liste) lignes.push_back(resume(a));
    return lignes;
}

// Whether some pair of single changes that touch a cause (its teacher, or its level; every
// change when a cause names neither) gives solutions, hours changes left out: then the
// explanation must list pairs.
bool une_paire_suffit(const std::vector<Cause>& causes, const Entrees& entrees) {
    const std::vector<std::string> liste = entrees.liste.value_or(etat().enseignants);
    const auto touche = [&](const Assouplissement& a) {
        const bool de_niveau = a.type == TypeAssouplissement::max ||
                               a.type == TypeAssouplissement::fixe ||
                               a.type == TypeAssouplissement::fixation;
        for (const auto& c : causes)
            if ((!c.enseignant && !c.niveau) || c.enseignant == a.enseignant ||
                (de_niveau && c.niveau == a.niveau))
                return true;
        return false;
    };
    std::vector<Assouplissement> changements;
    const auto ajouter = [&](const Assouplissement& a) {
        if (touche(a)) changements.push_back(a);
    };
    for (const auto& e : liste) {
        const auto& contraintes = *entrees.contraintes.chercher(e);
        for (const auto& n : etat().niveaux) {
            const auto& c = *contraintes.chercher(n);
            if (c.max) {
                ajouter(changement(TypeAssouplissement::max, e, n, *c.max + 1));
                ajouter(changement(TypeAssouplissement::max, e, n, {}));
            }
            if (c.exact) ajouter(changement(TypeAssouplissement::fixe, e, n, {}));
        }
        if (auto l = *entrees.limites.chercher(e); l && *l < moteur::nb_niveaux_max_effectif())
            ajouter(changement(TypeAssouplissement::nb_niveaux_max, e, "", *l + 1));
        if (*entrees.souhaits.chercher(e))
            ajouter(changement(TypeAssouplissement::niveau_souhait, e, "", {}));
        if (auto f = moteur::fiche_enseignant(e);
            f && f->contrainte_repartition.is_array() && !f->contrainte_repartition.empty())
            ajouter(changement(TypeAssouplissement::blocs, e, "", {}));
        for (const auto& f : entrees.fixations)
            if (f.enseignant == e)
                ajouter(changement(TypeAssouplissement::fixation, e, f.niveau, f.groupes));
    }
    // A teacher without any assignment stays so unless a change touches it.
    std::vector<std::string> vides;
    for (const auto& e : liste)
        if (!heures_extremes(e, entrees)) vides.push_back(e);
    for (std::size_t i = 0; i < changements.size(); ++i)
        for (std::size_t j = i + 1; j < changements.size(); ++j) {
            const Assouplissement &a = changements[i], &b = changements[j];
            if (std::any_of(vides.begin(), vides.end(), [&](const std::string& e) {
                    return a.enseignant != e && b.enseignant != e;
                }))
                continue;
            // Two changes of one teacher's maximum on a level are not a pair.
            const auto de_cellule = [](const Assouplissement& c) {
                return c.type == TypeAssouplissement::max || c.type == TypeAssouplissement::fixe;
            };
            if (a.enseignant == b.enseignant && de_cellule(a) && de_cellule(b) &&
                a.niveau == b.niveau)
                continue;
            Assouplissement paire;
            paire.type = TypeAssouplissement::paire;
            paire.changements = {a, b};
            if (compter_change(paire, entrees) > 0) return true;
        }
    return false;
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

    moteur::Explication expliquer(const moteur::LimitesExplication& travail = {}) const {
        EXPECT_EQ(compter_simplement(entrees), 0u);
        const std::string avant = fiches();
        auto explication = moteur::expliquer(
            moteur::lire_entree_explication(entrees.contraintes, entrees.souhaits, entrees.limites,
                                            entrees.liste, entrees.fixations),
            {}, travail);
        EXPECT_EQ(fiches(), avant) << "the engine state is only read";
        return explication;
    }

    // Single changes: every one listed, found and counted independently.
    void verifier_assouplissements(const moteur::Explication& explication) {
        if (explication.paires_cherchees) {
            verifier_paires(explication);
            return;
        }
        EXPECT_EQ(resumes(explication.assouplissements),
                  resumes(assouplissements_attendus(entrees)));
    }

    // Pairs: no single change gives solutions; every pair listed, made and counted by the plain
    // search, gives its number, most first, at most five.
    void verifier_paires(const moteur::Explication& explication) {
        EXPECT_TRUE(assouplissements_attendus(entrees).empty());
        if (!explication.limite_atteinte && explication.assouplissements.empty()) {
            EXPECT_FALSE(une_paire_suffit(explication.causes, entrees));
        }
        EXPECT_LE(explication.assouplissements.size(), moteur::NB_PAIRES_MAX);
        for (std::size_t i = 0; i < explication.assouplissements.size(); ++i) {
            const Assouplissement& a = explication.assouplissements[i];
            ASSERT_EQ(a.type, TypeAssouplissement::paire);
            ASSERT_EQ(a.changements.size(), 2u);
            EXPECT_EQ(a.message, a.changements[0].message + " et " + a.changements[1].message);
            EXPECT_EQ(a.nombre_solutions, compter_change(a, entrees)) << resume(a);
            if (i > 0) {
                EXPECT_GE(explication.assouplissements[i - 1].nombre_solutions, a.nombre_solutions);
            }
        }
    }

    Entrees entrees;
};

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
        {"every level forbidden", std::string(departements::A_ET_B),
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
        {"a wished level that is not a level", std::string(departements::A_ET_B),
         [](Entrees& e) { e.souhaits["B"] = "2nde"; }, "B",
         "Le niveau souhaité de B (2nde) n'est pas un niveau du département."},
        // Four groups need both levels at three per level.
        {"the teacher's own limits together", std::string(departements::A_ET_B),
         [](Entrees& e) { e.limites["A"] = 1; }, "A",
         "Aucune répartition ne convient à A : ses heures, ses maxima, ses nombres fixés et sa "
         "limite de niveaux ne se combinent pas avec les groupes à couvrir."},
        // Two pins on the same teacher and level cannot both hold.
        {"pins that contradict each other", std::string(departements::A_ET_B),
         [](Entrees& e) {
             e.fixations = {{"A", "6e", 1}, {"A", "6e", 3}};
         },
         "A",
         "Aucune répartition possible de A n'a les nombres fixés (1 groupe de 6e et 3 groupes "
         "de 6e)."},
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
    departement(departements::A_ET_B);
    entrees.contraintes["A"]["6e"].max = 1;
    entrees.contraintes["B"]["6e"].max = 1;
    const auto explication = expliquer();
    EXPECT_EQ(explication.causes,
              (std::vector<Cause>{
                  {"Le niveau 6e a 4 groupes, mais les enseignants ne peuvent en prendre que 2 au "
                   "plus ensemble.",
                   std::nullopt, "6e"},
                  {"Le niveau 5e n'a que 4 groupes, mais les minimums (A au moins 3 avec ses "
                   "autres contraintes et B au moins 3 avec ses autres contraintes) en demandent "
                   "au moins 6.",
                   std::nullopt, "5e"}}));
    // One more group of 6e is not enough; without the maximum, 3 + 1 makes it.
    ASSERT_EQ(explication.assouplissements.size(), 2u);
    EXPECT_EQ(explication.assouplissements[0].message, "lever la limite de 1 groupe de 6e pour A");
    EXPECT_EQ(explication.assouplissements[1].message, "lever la limite de 1 groupe de 6e pour B");
    verifier_assouplissements(explication);
}

// A level cause names what it adds up: the fixed numbers, and each minimum with its reason.
TEST_F(Explication, UnNiveauNommeSesNombresFixesEtSesMinimums) {
    // 6e: 4.0 h, 3 groups. A and B fixed at 1; C wishes 6e; D, at 8 h with 5e forbidden, can
    // only take 6e.
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 4.0, "groupes": 3, "max_par_enseignant": 3},
            {"nom": "5e", "heures": 4.0, "groupes": 6, "max_par_enseignant": 3}
        ],
        "enseignants_liste": ["A", "B", "C", "D"],
        "enseignants": {"A": {"hp": 8}, "B": {"hp": 8}, "C": {"hp": 8}, "D": {"hp": 8}}
    })");
    entrees.contraintes["A"]["6e"] = {1, 1};
    entrees.contraintes["B"]["6e"] = {1, 1};
    entrees.souhaits["C"] = "6e";
    entrees.contraintes["D"]["5e"].max = 0;
    const auto explication = expliquer();
    ASSERT_FALSE(explication.causes.empty());
    EXPECT_EQ(explication.causes[0].message,
              "Le niveau 6e n'a que 3 groupes, mais les nombres fixés (A 1 et B 1) et les "
              "minimums (C au moins 1 pour son niveau souhaité et D au moins 2 avec ses autres "
              "contraintes) en demandent au moins 5.");
    verifier_assouplissements(explication);

    // E's hours alone force a group of 6e: 5.5 h with 4.0 h groups elsewhere.
    moteur::reinitialiser_etat();
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 5.5, "groupes": 1, "max_par_enseignant": 1},
            {"nom": "5e", "heures": 4.0, "groupes": 2, "max_par_enseignant": 3}
        ],
        "enseignants_liste": ["E", "F"],
        "enseignants": {"E": {"hp": 9.5}, "F": {"hp": 9.5}}
    })");
    EXPECT_EQ(expliquer().causes[0].message,
              "Le niveau 6e n'a que 1 groupe, mais les minimums (E au moins 1 pour son total "
              "d'heures et F au moins 1 pour son total d'heures) en demandent au moins 2.");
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
                            "laisser libre le nombre de groupes de 6e de A (fixé à 2) : "
                            "2 solution(s)",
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
    // Two teachers without assignments: no single change helps, a pair may.
    EXPECT_TRUE(explication.paires_cherchees);
    verifier_assouplissements(explication);

    // A at 18 h + 1: only B remains, and dropping the split is what helps.
    etat().data.at("A")->horaire = {18.0, 1.0};
    const auto seconde = expliquer();
    ASSERT_EQ(seconde.causes.size(), 1u);
    EXPECT_EQ(seconde.causes[0].enseignant, "B");
    ASSERT_FALSE(seconde.assouplissements.empty());
    EXPECT_EQ(seconde.assouplissements[0].type, TypeAssouplissement::blocs);
    EXPECT_EQ(seconde.assouplissements[0].message,
              "retirer la répartition en blocs de B (9.0 h et 9.0 h)");
    verifier_assouplissements(seconde);
}

// A teacher whose hours no combination of groups makes: HP 21 without HSA, groups of 5.5 h and
// 4 h. The nearest services (21.5 h, 20 h) and the least HSA (0.5 h) are offered, each with its
// count, as long as the hours rule allows them.
TEST_F(Explication, ServiceEtHeuresSupplementaires) {
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 5.5, "groupes": 2, "max_par_enseignant": 3},
            {"nom": "5e", "heures": 4.0, "groupes": 8, "max_par_enseignant": 5}
        ],
        "enseignants_liste": ["Girard", "Lucas"],
        "enseignants": {"Girard": {"hp": 21, "hsa": 0}, "Lucas": {"hp": 20, "hsa": 4}}
    })");
    const auto explication = expliquer();
    ASSERT_EQ(explication.causes.size(), 1u);
    EXPECT_EQ(explication.causes[0].enseignant, "Girard");
    std::vector<std::string> messages;
    for (const auto& a : explication.assouplissements) messages.push_back(a.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"porter les HSA de Girard à 0.5 h",
                                                  "passer le service de Girard à 21.5 h",
                                                  "passer le service de Girard à 20 h"}));
    ASSERT_EQ(explication.assouplissements.size(), 3u);
    EXPECT_EQ(explication.assouplissements[0].type, TypeAssouplissement::hsa);
    EXPECT_EQ(explication.assouplissements[0].heures, 0.5);
    EXPECT_EQ(explication.assouplissements[1].type, TypeAssouplissement::hp);
    EXPECT_EQ(explication.assouplissements[1].heures, 21.5);
    verifier_assouplissements(explication);

    // Lucas at 21.75 + 2: a service of 21.5 h for Girard would put the HP above the levels'
    // 43 h, and Girard at 21.5 h would leave Lucas under his: only 20 h remains.
    etat().data.at("Lucas")->horaire = {21.75, 2.0};
    const auto serree = expliquer();
    ASSERT_EQ(serree.assouplissements.size(), 1u);
    EXPECT_EQ(serree.assouplissements[0].message, "passer le service de Girard à 20 h");
    verifier_assouplissements(serree);
}

// The least HSA that gives solutions, not one more hour: a teacher whose only ways to fill the
// department's groups take 2 h above HP.
TEST_F(Explication, LaPlusPetiteHsaQuiSuffit) {
    departement(R"({
        "niveaux": [
            {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 4},
            {"nom": "5e", "heures": 4.0, "groupes": 4, "max_par_enseignant": 4}
        ],
        "enseignants_liste": ["A", "B"],
        "enseignants": {"A": {"hp": 16, "hsa": 0}, "B": {"hp": 16, "hsa": 4}}
    })");
    entrees.contraintes["A"]["5e"].max = 0;
    entrees.contraintes["B"]["6e"].max = 0;
    const auto explication = expliquer();
    ASSERT_FALSE(explication.assouplissements.empty());
    EXPECT_EQ(explication.assouplissements[0].message, "porter les HSA de A à 2 h");
    verifier_assouplissements(explication);
}

// When no single change is enough: six teachers fixed at 2 groups of a level of 8. Unticking
// "Fixe" for one leaves 10 fixed; for two, 8.
TEST_F(Explication, DeuxChangementsQuandUnNeSuffitPas) {
    std::string json = R"({"niveaux": [{"nom": "6e", "heures": 4.0, "groupes": 8,
                           "max_par_enseignant": 3}, {"nom": "5e", "heures": 4.0, "groupes": 22,
                           "max_par_enseignant": 5}], "enseignants_liste": [)";
    std::string fiches_json;
    for (int i = 1; i <= 6; ++i) {
        const std::string nom = "P" + std::to_string(i);
        json += (i > 1 ? ", \"" : "\"") + nom + "\"";
        fiches_json += (i > 1 ? ", \"" : "\"") + nom + R"(": {"hp": 16, "hsa": 4})";
    }
    departement(json + R"(], "enseignants": {)" + fiches_json + "}}");
    for (const auto& e : etat().enseignants) entrees.contraintes[e]["6e"] = {2, 2};
    const auto explication = expliquer();
    ASSERT_EQ(explication.causes.size(), 2u);
    EXPECT_EQ(explication.causes[0].niveau, "6e");
    EXPECT_EQ(explication.causes[1].niveau, "5e");
    EXPECT_TRUE(explication.paires_cherchees);
    EXPECT_FALSE(explication.limite_atteinte);
    ASSERT_EQ(explication.assouplissements.size(), moteur::NB_PAIRES_MAX);
    const auto& premiere = explication.assouplissements[0];
    EXPECT_EQ(premiere.type, TypeAssouplissement::paire);
    // The milder change of a fixed count: "Fixe" unticked, not the count left free, which
    // would do as well with one or two of them.
    EXPECT_EQ(premiere.message,
              "décocher « Fixe » pour P1 en 6e et décocher « Fixe » pour P2 en 6e");
    for (const auto& paire : explication.assouplissements)
        EXPECT_EQ(paire.message.find("laisser libre"), std::string::npos) << paire.message;
    verifier_assouplissements(explication);

    // At its work limit the search for pairs stops and says so.
    const auto limitee = expliquer({.duree = std::chrono::minutes(1), .comptages_paires = 1});
    EXPECT_TRUE(limitee.limite_atteinte);
    EXPECT_EQ(moteur::note(limitee),
              "Recherche arrêtée à sa limite de travail : d'autres combinaisons n'ont pas été "
              "essayées.");
    EXPECT_EQ(limitee.assouplissements.size(), 1u);
    verifier_paires(limitee);
}

// Two teachers without assignments: each needs its own change.
TEST_F(Explication, DeuxEnseignantsDeuxChangements) {
    departement(departements::A_ET_B);
    entrees.souhaits["A"] = "2nde";
    entrees.souhaits["B"] = "1re";
    const auto explication = expliquer();
    ASSERT_EQ(explication.assouplissements.size(), 1u);
    EXPECT_EQ(explication.assouplissements[0].message,
              "retirer le niveau souhaité de A (2nde) et retirer le niveau souhaité de B (1re)");
    EXPECT_EQ(explication.assouplissements[0].nombre_solutions, 3);
    verifier_assouplissements(explication);

    // Three: no pair can do.
    moteur::reinitialiser_etat();
    departement(R"({
        "niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 12, "max_par_enseignant": 4}],
        "enseignants_liste": ["A", "B", "C"],
        "enseignants": {"A": {"hp": 18}, "B": {"hp": 18}, "C": {"hp": 18}}})");
    for (const char* e : {"A", "B", "C"}) entrees.souhaits[e] = "2nde";
    const auto trois = expliquer();
    EXPECT_FALSE(trois.paires_cherchees);
    EXPECT_TRUE(trois.assouplissements.empty());
}

// Pins of a view are inputs like the others: removing one is a change.
TEST_F(Explication, FixationsRetirees) {
    departement(departements::A_ET_B);
    // A has 1, 2 or 3 groups of 6e; B then the rest: 3 + 1 with B at 1 needs B at 3 of 5e.
    entrees.fixations = {{"A", "6e", 3}, {"B", "6e", 3}};
    const auto explication = expliquer();
    std::vector<std::string> messages;
    for (const auto& a : explication.assouplissements)
        messages.push_back(a.message + " : " + moteur::texte_solutions(a.nombre_solutions));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"ne plus fixer 3 groupes de 6e pour A : 1 solution(s)",
                                        "ne plus fixer 3 groupes de 6e pour B : 1 solution(s)"}));
    EXPECT_EQ(explication.assouplissements[0].type, TypeAssouplissement::fixation);
    EXPECT_EQ(explication.assouplissements[0].entier, 3);
    verifier_assouplissements(explication);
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
    EXPECT_EQ(explication.assouplissements[0].message, "accepter 2 groupes de 6e pour T01");
    EXPECT_EQ(explication.assouplissements[9].enseignant, "T05");
    verifier_assouplissements(explication);

    // Out of time before the first count: nothing is tried, and the note says so.
    const auto sans_temps = expliquer({.duree = std::chrono::milliseconds(0)});
    EXPECT_TRUE(sans_temps.assouplissements.empty());
    EXPECT_FALSE(sans_temps.paires_cherchees);
    EXPECT_TRUE(sans_temps.limite_atteinte);
    EXPECT_EQ(moteur::note(sans_temps),
              "Recherche arrêtée à sa limite de travail : d'autres changements n'ont pas été "
              "essayés.");
    EXPECT_EQ(moteur::note(explication), "");
}

// The input is read once; the explanation then needs nothing of the engine state.
TEST_F(Explication, EntreeAutonome) {
    departement(departements::A_ET_B);
    entrees.contraintes["A"]["6e"].max = 1;
    entrees.contraintes["B"]["6e"].max = 1;
    const auto entree = moteur::lire_entree_explication(entrees.contraintes, entrees.souhaits,
                                                        entrees.limites, entrees.liste);
    const auto attendue = moteur::expliquer(entree);
    moteur::reinitialiser_etat();
    const auto seule = moteur::expliquer(entree);
    EXPECT_EQ(resumes(seule.assouplissements), resumes(attendue.assouplissements));
    EXPECT_EQ(seule.causes, attendue.causes);

    // Reading raises as the search does, and names a pin's unknown teacher or level.
    departement(departements::A_ET_B);
    const auto lire = [&](const std::vector<moteur::Fixation>& fixations) {
        return erreur_de([&] {
            moteur::lire_entree_explication(entrees.contraintes, entrees.souhaits, entrees.limites,
                                            entrees.liste, fixations);
        });
    };
    EXPECT_EQ(lire({{"A", "2nde", 1}}), "Niveau inconnu : '2nde'");
    EXPECT_EQ(lire({{"Z", "6e", 1}}), "Enseignant inconnu : 'Z'");
    entrees.limites.erase("B");
    EXPECT_EQ(lire({}), "'B'");
}

TEST_F(Explication, DepartementsAleatoiresCommeLaRechercheSimple) {
    std::mt19937_64 alea(0x6578706c);
    int expliques = 0, avec_assouplissements = 0, avec_paires = 0, avec_heures = 0,
        avec_fixations = 0;
    for (int i = 0; i < 4000 && expliques < 250; ++i) {
        const InstanceAleatoire inst = instance_aleatoire(alea);
        moteur::reinitialiser_etat();
        moteur::charger_donnees(inst.document);
        entrees = {inst.contraintes, inst.souhaits, inst.limites, inst.liste, {}};
        const std::vector<std::string> liste = inst.liste.value_or(etat().enseignants);
        // Complete inputs whose search is empty.
        bool complet = true;
        for (const auto& e : liste) {
            const auto* c = inst.contraintes.chercher(e);
            complet = complet && c && inst.souhaits.contains(e) && inst.limites.contains(e);
            for (const auto& n : etat().niveaux) complet = complet && c && c->contains(n);
        }
        if (!complet) continue;
        // Now and then pins, which may contradict each other.
        if (alea() % 4 == 0 && !liste.empty() && !etat().niveaux.empty())
            for (int k = 1 + static_cast<int>(alea() % 2); k > 0; --k)
                entrees.fixations.push_back({liste[alea() % liste.size()],
                                             etat().niveaux[alea() % etat().niveaux.size()],
                                             static_cast<std::int64_t>(alea() % 3)});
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
        if (explication.paires_cherchees && !explication.assouplissements.empty()) ++avec_paires;
        if (!entrees.fixations.empty()) ++avec_fixations;
        for (const auto& a : explication.assouplissements)
            if (a.type == TypeAssouplissement::hsa || a.type == TypeAssouplissement::hp)
                ++avec_heures;
        verifier_assouplissements(explication);
        if (HasFailure()) break;
    }
    EXPECT_GE(expliques, 100);
    EXPECT_GE(avec_assouplissements, 20);
    EXPECT_GE(avec_paires, 5);
    EXPECT_GE(avec_heures, 5);
    EXPECT_GE(avec_fixations, 10);
}

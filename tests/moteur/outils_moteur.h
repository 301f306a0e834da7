#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/recherche.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/types.h"

// Each test starts and ends with a fresh engine state.
class MoteurPropre : public ::testing::Test {
  protected:
    void SetUp() override { moteur::reinitialiser_etat(); }
    void TearDown() override { moteur::reinitialiser_etat(); }

    static void charger(const std::string& json) {
        moteur::charger_donnees(moteur::Valeur::parse(json));
    }

    // Loads seven teachers A to G without records on the built-in levels and gives the
    // solutions of the search without any constraint.
    static moteur::ListeSolutions sept_enseignants_libres();
};

// The built-in levels: 6e 5.5 h (limit 3), 5e and 4e 4.0 h (limit 3), 3e 4.0 h (limit 2).
inline const char* const NIVEAUX_INTEGRES = R"([
    {"nom": "6e", "heures": 5.5, "groupes": 8, "max_par_enseignant": 3},
    {"nom": "5e", "heures": 4.0, "groupes": 8, "max_par_enseignant": 3},
    {"nom": "4e", "heures": 4.0, "groupes": 7, "max_par_enseignant": 3},
    {"nom": "3e", "heures": 4.0, "groupes": 7, "max_par_enseignant": 2}
])";

// No constraint for any of the teachers on any level of the engine.
inline moteur::ContraintesUtilisateur sans_contraintes(
    const std::vector<std::string>& enseignants) {
    moteur::ContraintesUtilisateur c;
    for (const auto& e : enseignants)
        for (const auto& n : moteur::etat().niveaux) c[e][n] = {};
    return c;
}

// The search of the engine's department with no constraint, wish or limit of levels for any of
// `enseignants`.
inline moteur::ListeSolutions rechercher_sans_contraintes(
    const std::vector<std::string>& enseignants) {
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    for (const auto& e : enseignants) {
        souhaits[e] = std::nullopt;
        limites[e] = std::nullopt;
    }
    return moteur::rechercher_solutions(sans_contraintes(enseignants), souhaits, limites);
}

// Every solution of counted data, as each teacher's assignment index, in canonical order:
// every teacher's assignments tried in turn, the plain way.
inline std::vector<std::vector<std::size_t>> toutes_les_solutions(
    const moteur::DonneesSolutions& d) {
    std::vector<std::vector<std::size_t>> solutions;
    std::vector<std::size_t> choix(d.enseignants.size());
    std::vector<std::int64_t> reste = d.effectifs;
    const auto descendre = [&](auto&& soi, std::size_t j) -> void {
        if (j == d.enseignants.size()) {
            if (std::all_of(reste.begin(), reste.end(), [](std::int64_t v) { return v == 0; }))
                solutions.push_back(choix);
            return;
        }
        for (std::size_t a = 0; a < d.affectations[j].size(); ++a) {
            const std::vector<std::int64_t>& x = d.affectations[j][a];
            bool tient = true;
            for (std::size_t n = 0; n < x.size(); ++n) tient = tient && x[n] <= reste[n];
            if (!tient) continue;
            for (std::size_t n = 0; n < x.size(); ++n) reste[n] -= x[n];
            choix[j] = a;
            soi(soi, j + 1);
            for (std::size_t n = 0; n < x.size(); ++n) reste[n] += x[n];
        }
    };
    descendre(descendre, 0);
    return solutions;
}

// The text of the Erreur that `f` raises, or "" when it raises none.
template <typename F>
std::string erreur_de(F&& f) {
    try {
        f();
    } catch (const moteur::Erreur& e) {
        return e.what();
    }
    return "";
}

// `enseignants` teachers who may each take 0 to 10 groups of `niveaux` levels, at most 10 in
// all; `groupes` groups per level: a department whose count grows fast with its size.
inline moteur::DonneesSolutions departement_libre(int enseignants, int niveaux, int groupes) {
    moteur::DonneesSolutions d;
    for (int n = 0; n < niveaux; ++n) {
        d.niveaux.push_back("N" + std::to_string(n));
        d.effectifs.push_back(groupes);
    }
    std::vector<std::vector<std::int64_t>> liste;
    std::vector<std::int64_t> comptes(static_cast<std::size_t>(niveaux), 0);
    std::function<void(std::size_t, std::int64_t)> remplir = [&](std::size_t n,
                                                                 std::int64_t reste) {
        if (n == comptes.size()) {
            liste.push_back(comptes);
            return;
        }
        for (std::int64_t c = 0; c <= reste; ++c) {
            comptes[n] = c;
            remplir(n + 1, reste - c);
        }
        comptes[n] = 0;
    };
    remplir(0, 10);
    for (int e = 0; e < enseignants; ++e) {
        d.enseignants.push_back("E" + std::to_string(100 + e));
        d.affectations.push_back(liste);
    }
    return d;
}

inline moteur::ListeSolutions MoteurPropre::sept_enseignants_libres() {
    charger(std::string(R"({"niveaux": )") + NIVEAUX_INTEGRES +
            R"(, "enseignants_liste": ["A", "B", "C", "D", "E", "F", "G"],
                "enseignants": {}})");
    return rechercher_sans_contraintes({"A", "B", "C", "D", "E", "F", "G"});
}

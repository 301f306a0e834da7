#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/recherche.h"

// A small department for the results window's tests: three levels of 4.5 h; A may take one
// group of overtime, C one or two groups, B four and no 4e (a forced cell). A few dozen
// solutions, all listed here to check what the window shows.
struct PetitDepartement {
    // Loads it into the engine and searches it.
    void charger() {
        moteur::charger_donnees(moteur::Valeur::parse(R"({
            "niveaux": [
                {"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
                {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
                {"nom": "4e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2}],
            "enseignants_liste": ["B", "A", "C"],
            "enseignants": {"A": {"hp": "18", "hsa": "4.5"}, "B": {"hp": "18", "hsa": "0"},
                            "C": {"hp": "4.5", "hsa": "4.5"}}
        })"));
        const auto& etat = moteur::etat();
        for (const auto& e : etat.enseignants) {
            for (const auto& n : etat.niveaux) contraintes[e][n] = {};
            souhaits[e] = std::nullopt;
            limites[e] = std::nullopt;
        }
        contraintes["B"]["4e"].max = 0;
        solutions = moteur::rechercher_solutions(contraintes, souhaits, limites);
        for (std::uint64_t i = 0; i < solutions.size(); ++i) toutes.push_back(solutions[i]);
    }

    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    moteur::ListeSolutions solutions;
    std::vector<moteur::Solution> toutes;
};

#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/types.h"

// Small random departments for comparing the engine with the plain search: levels with hours
// such as 3.3, 4.0, 4.5 or 5.5, teachers with and without records, services built from a
// random distribution (so that solutions exist often), blocks, maxima, exact counts, forbidden
// and wished levels, level limits, now and then a missing input entry.
struct InstanceAleatoire {
    moteur::Valeur document;
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    std::optional<std::vector<std::string>> liste;  // nothing: the engine's teachers

    // Everything above, for a failure message.
    std::string description() const;
};

InstanceAleatoire instance_aleatoire(std::mt19937_64& alea);

// A random instance loaded into the engine, with its solutions found by the plain search
// (canonical order) and by the engine.
struct DepartementResolu {
    InstanceAleatoire inst;
    std::vector<std::string> liste;  // the teachers of the search
    std::vector<moteur::CleSolution> attendues;
    moteur::ListeSolutions resultat;
};

// The next random instance, solved; none when a search refuses it, or it has no teacher or no
// solution.
std::optional<DepartementResolu> departement_resolu(std::mt19937_64& alea);

// The data with `nombre` levels of no group added: remainders of more than one word.
moteur::DonneesSolutions avec_niveaux_vides(moteur::DonneesSolutions donnees, int nombre);

#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "moteur/types.h"

// The plain exhaustive search, written straight from its description: every product of ranges
// walked in full, every teacher's assignments generated anew at every node, every solution
// stored. Slow on purpose; the tests and benchmarks compare the engine with it.
namespace simple {

bool verifier_contrainte_blocs_rapide(const moteur::AffectationEnseignant& d,
                                      const std::optional<std::vector<double>>& contrainte_blocs);

std::vector<std::int64_t> get_nb_groupes_possibles(const std::string& nom);

std::vector<moteur::AffectationEnseignant> generer_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max);

// The set of solution keys, for the given teacher list (`enseignants` when omitted).
std::set<moteur::CleSolution> rechercher_solutions(
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites, const moteur::NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt);

}  // namespace simple

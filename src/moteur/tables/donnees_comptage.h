#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "moteur/affectations/admissibles.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

// What the count reads for a search's teachers, given in any order: the levels with their groups
// to cover and their hours; the teachers in ascending name order, each with its admissible
// assignments and its service (the default one for a teacher without a record). The search and
// the explanation of an empty search both count from here, so they prune alike.
// `positions`, when given, receives where each teacher stands in the count's order.
DonneesSolutions donnees_comptage(const NiveauxLus& niveaux, const std::vector<std::string>& noms,
                                  std::vector<Affectations> affectations,
                                  const std::vector<Service>& services,
                                  std::vector<std::size_t>* positions = nullptr);

}  // namespace moteur

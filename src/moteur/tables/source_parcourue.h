#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/tables/source_restreignable.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

// The numbers of groups of one teacher on one level found in some solution of a set too vast
// to count, ascending; `determinees`: every other number was shown to be in no solution.
struct ValeursPossibles {
    std::vector<std::int64_t> valeurs;
    bool determinees = false;
};

// The solutions of a department too vast to count, found one after another by a depth-first
// search in canonical order (ListeSolutions::exacte() is false until the search has found
// them all). The view asks it its pins and its synthesis.
class SourceParcourue : public SourceRestreignable {
  public:
    // Per teacher and level (in the data's order): the numbers found in the solutions known so
    // far and in solutions drawn at random, completed by a search pinned on each other number,
    // within `etapes` steps in all. Stops (Annulation) when `arret` asks.
    virtual std::vector<std::vector<ValeursPossibles>> valeurs_possibles(
        std::uint64_t etapes, const std::stop_token& arret = {}) const = 0;
};

}  // namespace moteur

#pragma once

#include <optional>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/types.h"

namespace moteur {

// The index (from 0) of `solution` in the canonical order of a search's list, or none when it
// is not one of its solutions. The search's count tables answer it without listing anything;
// a plain list (an empty search) is read through. A level that the solution does not hold
// counts 0; a teacher missing or in excess, or groups of a level the search does not have,
// make it no solution.
std::optional<Nombre> rang_solution(const ListeSolutions& toutes, const Solution& solution);

// Whether two distributions give every teacher the same groups (a level absent counts 0).
bool memes_groupes(const Solution& a, const Solution& b);

}  // namespace moteur

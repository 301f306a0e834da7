#pragma once

#include <cstdint>
#include <string>

#include "moteur/carte_ordonnee.h"

namespace moteur {

// A teacher's wished numbers of groups, by level. Unlike a wished level, a wish never removes
// a solution: it only orders them.
using VoeuxEnseignant = CarteOrdonnee<std::string, std::int64_t>;
// Teacher name -> wishes; teachers without wishes are absent.
using Voeux = CarteOrdonnee<std::string, VoeuxEnseignant>;

}  // namespace moteur

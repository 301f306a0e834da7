#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "moteur/vue/vue_solutions.h"

namespace moteur {

// The orders by a criterion that weighs the distribution alone (no wish, no reference): those
// a comparison of distributions shows.
inline constexpr Tri CRITERES[] = {Tri::niveaux, Tri::equilibre};

// Every criterion, in the order the command line's help lists them.
inline constexpr Tri TOUS_CRITERES[] = {Tri::niveaux, Tri::equilibre, Tri::voeux, Tri::continuite};

// The name of an order as the command line and the document write it ("niveaux",
// "equilibre", "voeux", "continuite"); "" for the canonical order, which needs none.
std::string nom_tri(Tri tri);

// The order of a name; none for a name no order has ("" included).
std::optional<Tri> tri_nomme(std::string_view nom);

}  // namespace moteur

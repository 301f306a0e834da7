#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "moteur/vue_solutions.h"

namespace moteur {

// The orders by a criterion: every order but the canonical one.
inline constexpr Tri CRITERES[] = {Tri::niveaux, Tri::equilibre};

// The name of an order as the command line and the document write it ("niveaux",
// "equilibre"); "" for the canonical order, which needs none.
std::string nom_tri(Tri tri);

// The order of a name; none for a name no order has ("" included).
std::optional<Tri> tri_nomme(std::string_view nom);

}  // namespace moteur

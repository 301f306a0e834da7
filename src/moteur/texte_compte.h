#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "moteur/nombre.h"

// How a count of solutions is written beyond its plain digits (nombres::entier, also the JSON
// token): grouped by three for a heading, or out of reach.
namespace nombres {

// "26 772": the digits grouped by three with a space.
std::string compte_groupe(const moteur::Nombre& nombre);

// A count out of reach, with its estimate when there is one: "nombre exact hors de portée —
// environ 10²⁴ solutions (estimation)".
std::string compte_hors_de_portee(std::optional<double> estimation);
// A count as the windows show it: up to CHIFFRES_LISIBLES digits, grouped by three with a
// narrow no-break space (U+202F), which no line break splits ("26 772"); beyond, three
// significant digits and a power of ten ("2,27 × 10⁶⁸"), the exact count going elsewhere (a
// tooltip, what is copied).
inline constexpr std::size_t CHIFFRES_LISIBLES = 15;
std::string compte_lisible(const moteur::Nombre& nombre);
// Whether compte_lisible shows the count rounded.
bool compte_arrondi(const moteur::Nombre& nombre);

}  // namespace nombres

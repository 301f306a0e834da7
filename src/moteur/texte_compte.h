#pragma once

#include <optional>
#include <string>

#include "moteur/nombre.h"

// How a count of solutions is written: every digit, nothing else (nombres::entier, also the JSON
// token), or grouped by three for a heading.
namespace nombres {

// "26772".
std::string compte(const moteur::Nombre& nombre);

// "26 772": the digits grouped by three with a space.
std::string compte_groupe(const moteur::Nombre& nombre);

// A count out of reach, with its estimate when there is one: "nombre exact hors de portée —
// environ 10²⁴ solutions (estimation)".
std::string compte_hors_de_portee(std::optional<double> estimation);

}  // namespace nombres

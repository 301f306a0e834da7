#pragma once

#include <string>
#include <vector>

#include "moteur/tables/table_solutions.h"

namespace moteur {

// The levels whose groups the teachers can spread in the most ways (the sum over the teachers
// of the range of their number of groups): constraints there cut the work of the exact count
// the most. At most `nombre`, most first.
std::vector<std::string> niveaux_dominants(const DonneesSolutions& d, std::size_t nombre = 2);

// Why `quoi` ("Le tri des solutions", "L'explication") cannot be given for a department whose
// count is out of reach, and what would bring it within reach, in French.
std::string texte_hors_de_portee(const std::string& quoi, const DonneesSolutions& d);

}  // namespace moteur

#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "document/retenues.h"
#include "moteur/nombre.h"

namespace cli {

// The member that follows the others in the JSON object, with its leading comma:
// "retenues": [{"nom": ..., "valide": true, "rang": N}, {"nom": ..., "valide": false, "rang":
// null, "raison": ...}], the rank from 1 in the canonical order of all solutions. Empty when
// there are none.
std::string retenues_json(const std::vector<document::RetenueVerifiee>& retenues);

// In text mode: "Répartitions retenues :" and one line per kept distribution, where it stands
// among the `total` solutions of the search. Nothing when there are none.
void ecrire_retenues_texte(std::ostream& sortie,
                           const std::vector<document::RetenueVerifiee>& retenues,
                           const moteur::Nombre& total);

}  // namespace cli

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur/types.h"

namespace moteur {

// Gives the engine the constraints window's level table, teacher list and global maximum of
// levels, as loading the document saved from that window would, so that a search, the results
// window and the reports all see what the user sees.
//
// The level records are checked like the loader checks them (each needs "nom", "groupes",
// "heures" and "max_par_enseignant"). The teacher records are those that `data` holds for the
// listed names, in list order (a teacher added in the window has one once its hours were
// synchronised); records of names not listed leave `data`. All or nothing: on an error
// (Erreur) the state is left exactly as it was.
void adopter_tables(const std::vector<FicheNiveau>& niveaux_data,
                    const std::vector<std::string>& enseignants_liste, std::int64_t nb_niveaux_max);

}  // namespace moteur

#pragma once

#include <string>

#include "moteur/types.h"

namespace document {

// The document of the department the engine holds, with the search inputs as the per-teacher
// constraints: what the constraints window would save with a grid holding those inputs (hours
// and blocks from the engine's records, a fixed count as a ticked maximum). For a kept
// distribution that has no document file to go into yet.
moteur::Valeur document_de_la_recherche(const moteur::ContraintesUtilisateur& contraintes,
                                        const moteur::NiveauxSouhaites& niveaux_souhaites,
                                        const moteur::NbNiveauxMax& nb_niveaux_max,
                                        const std::string& etablissement,
                                        const std::string& matiere);

}  // namespace document

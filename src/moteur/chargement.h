#pragma once

#include "moteur/types.h"

namespace moteur {

// Loads a parsed preferences document into the engine state. Each of the keys "niveaux",
// "nb_niveaux_max_global" and "enseignants_liste" replaces its tables when present and leaves
// them as they were when absent. The load is all or nothing: a document that cannot be used
// raises Erreur and leaves the state exactly as it was.
void charger_donnees(const Valeur& preferences);

// Reads an "hp" or "hsa" value: a number as it is, a text as a typed decimal (comma accepted);
// an empty text gives `defaut`. Raises Erreur otherwise.
double lire_heures(const Valeur& valeur, const char* cle, const std::string& enseignant,
                   double defaut);

}  // namespace moteur

#pragma once

#include <cstdint>

#include "moteur/types.h"

namespace moteur {

// A department has a few dozen teachers and a few levels: a document beyond these sizes is
// refused at once, so that neither the grid nor the search ever takes on absurd sizes.
inline constexpr std::int64_t NB_NIVEAUX_MAX = 100;
inline constexpr std::int64_t NB_ENSEIGNANTS_MAX = 1000;

struct EtatMoteur;

// Loads a parsed preferences document into the engine state. Each of the keys "niveaux",
// "nb_niveaux_max_global" and "enseignants_liste" replaces its tables when present and leaves
// them as they were when absent; more than NB_NIVEAUX_MAX levels or NB_ENSEIGNANTS_MAX names
// are refused. The load is all or nothing: a document that cannot be used
// raises Erreur and leaves the state exactly as it was.
void charger_donnees(const Valeur& preferences);

// Replaces the level tables of `etat` (names, records, groups, hours, maxima, count) with the
// records of `liste`, a list of level objects that each hold "nom", "groupes", "heures" and
// "max_par_enseignant". Raises Erreur for a list of another shape or a missing key ("'cle'");
// `etat` may then be half changed, so callers work on a copy.
void charger_table_niveaux(const Valeur& liste, EtatMoteur& etat);

// Reads an "hp" or "hsa" value: a number as it is, a text as a typed decimal (comma accepted);
// an empty text gives `defaut`. Raises Erreur otherwise.
double lire_heures(const Valeur& valeur, const char* cle, const std::string& enseignant,
                   double defaut);

}  // namespace moteur

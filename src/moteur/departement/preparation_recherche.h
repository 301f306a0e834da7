#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur/departement/entrees_recherche.h"
#include "moteur/departement/saisie.h"
#include "moteur/erreur.h"
#include "moteur/types.h"

namespace moteur {

// What a search starts from: the constraints window's working copies and its rows.
struct SaisieRecherche {
    const std::vector<FicheNiveau>& niveaux_data;
    const std::vector<std::string>& niveaux_liste;
    const std::vector<std::string>& enseignants_liste;
    std::int64_t nb_niveaux_max;
    const LignesSaisie& lignes;
};

// The engine refused the copies' tables (adopter_tables): reported like a failed search.
class ErreurAdoption : public Erreur {
  public:
    using Erreur::Erreur;
};

// The steps between the hours check and the search, in this order, for the window and the
// command line alike: the rows' hours and blocks reach the engine's records
// (synchroniser_data), the search inputs are read from the rows (lire_entrees_recherche), and
// the engine takes the copies' level table, teacher list and global maximum (adopter_tables),
// so that the search and the reports see the same teachers.
//
// Raises Erreur with the message of the rows' check ("Pour {e} - {n} : ...", "Aucune
// contrainte définie"), shown as it stands; then the engine's tables are untouched. Raises
// ErreurAdoption when the engine refuses the tables.
EntreesRecherche preparer_recherche(const SaisieRecherche& saisie);

}  // namespace moteur

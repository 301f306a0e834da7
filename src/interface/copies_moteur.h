#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "moteur/types.h"

// Copies of the engine's teacher and level tables that a window keeps and edits without
// touching the engine: the main window and the constraints window both hold them.
struct CopiesMoteur {
    std::vector<std::string> enseignants_liste;
    std::vector<std::string> niveaux_liste;
    std::vector<moteur::FicheNiveau> niveaux_data_liste;
    std::unordered_map<std::string, std::size_t>
        niveaux_dict;  // name -> index in niveaux_data_liste
    std::int64_t nb_niveaux_max_effectif = 3;

    // Takes new copies of the engine's current tables. A global maximum of the wrong kind
    // leaves the one held.
    void copier_depuis_moteur();

    // Rebuilds `niveaux_dict` from `niveaux_data_liste` (after every change of the table); for
    // a name held twice the later record wins, a record without a readable name is not indexed.
    void indexer_niveaux();
};

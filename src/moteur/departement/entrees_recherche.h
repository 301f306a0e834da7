#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur/departement/saisie.h"
#include "moteur/types.h"

namespace moteur {

// The search inputs, read from the rows of the constraints grid; teachers in the order of the
// teacher list, levels in the order of the level list.
struct EntreesRecherche {
    ContraintesUtilisateur contraintes;
    NiveauxSouhaites niveaux_souhaites;
    NbNiveauxMax nb_niveaux_max;
    // The wishes of the teachers that have some, on the levels of the level list: they order
    // the solutions (criterion `voeux`), never restrict them.
    Voeux voeux;
};

// Brings the hours and blocks typed in the rows into the engine's teacher records, for each
// teacher of the list that has a row, in order. Hours are taken when HP and HSA both read as
// decimals: an existing record changes in place, a teacher without one gets a new record in
// `data` only. Blocks are taken when both read as decimals and the teacher has a record;
// otherwise the record keeps its pair. Nothing is reported.
void synchroniser_data(const std::vector<std::string>& enseignants_liste,
                       const LignesSaisie& lignes);

// Reads the constraints of the rows: for each teacher of the list that has a row, each level
// of the level list that has a field in the row gives a ContrainteNiveau (an empty maximum: no
// maximum and no exact count; "Fixe" ticked: the maximum is also the exact count); the wished
// level ("" for none); the teacher's level limit, kept between 2 and `nb_niveaux_max_fenetre`
// (anything else gives `nb_niveaux_max_fenetre`); the row's wishes on the levels of the level
// list.
//
// Raises Erreur "Pour {e} - {n} : veuillez entrer un nombre valide." for the first maximum
// that is not a whole number, "Pour {e} - {n} : max doit être >= 0" for the first negative
// one, and "Aucune contrainte définie" when no teacher has a row.
EntreesRecherche lire_entrees_recherche(const std::vector<std::string>& enseignants_liste,
                                        const std::vector<std::string>& niveaux_liste,
                                        const LignesSaisie& lignes,
                                        std::int64_t nb_niveaux_max_fenetre);

}  // namespace moteur

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur/departement/saisie.h"
#include "moteur/types.h"

namespace document {

// What the constraints window saves: its working copies and its grid, as plain texts.
struct ContenuFenetre {
    std::vector<moteur::FicheNiveau> niveaux;  // the working level table
    std::vector<std::string> niveaux_liste;    // level names, in table order
    std::int64_t nb_niveaux_max_global = 3;
    std::vector<std::string> enseignants_liste;
    moteur::LignesSaisie lignes;  // the rows of the grid, by teacher name
    std::string etablissement;    // header fields, as typed
    std::string matiere;
};

// Builds the preferences document in the order the writer keeps: "enseignants" (one entry
// per listed teacher that has a row), "niveaux" (records written back with every key they
// had), "nb_niveaux_max_global", "version", "enseignants_liste", "etablissement", "matiere".
// Texts are taken without their surrounding white space.
moteur::Valeur construire_document(const ContenuFenetre& contenu);

// A teacher's entry: the typed texts, the block pair when both blocks read as decimals (null
// otherwise), one constraint entry per level of `niveaux_liste` that the row holds, and last,
// only when the row has wishes on levels of `niveaux_liste`, "voeux": {level: groups}.
moteur::Valeur entree_enseignant(const moteur::TextesLigne& ligne,
                                 const std::vector<std::string>& niveaux_liste);

}  // namespace document

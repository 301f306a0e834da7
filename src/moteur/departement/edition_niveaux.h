#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "moteur/types.h"

// Editing the constraints window's working level table: reading what the level dialogs hold
// and changing the records. Every refusal raises Erreur with the text shown to the user.
namespace moteur {

// The texts of a level dialog's fields, as typed.
struct SaisieNiveau {
    std::string nom;
    std::string heures;
    std::string groupes;
    std::string max_par_enseignant;  // the change dialog only
};

// A level checked and read from a change dialog.
struct ModificationNiveau {
    std::string ancien_nom;
    std::string nom;
    double heures = 0.0;
    std::int64_t groupes = 0;
    std::int64_t max_par_enseignant = 3;
};

// The record of a new level ("nom", "heures", "groupes", "max_par_enseignant" 3, in this
// order). Checked in this order: a name (trimmed), not already in `niveaux`, hours greater
// than 0, groups (empty for 0) not negative; a number that does not read gives "Veuillez
// entrer des nombres valides" when its turn comes.
FicheNiveau nouveau_niveau(const SaisieNiveau& saisie, const std::vector<FicheNiveau>& niveaux);

// Reads a change of the level named `ancien_nom`: as nouveau_niveau, the name may stay the
// same, and the maximum per teacher (empty for 3) must be at least 1.
ModificationNiveau lire_modification(const std::string& ancien_nom, const SaisieNiveau& saisie,
                                     const std::vector<FicheNiveau>& niveaux);

// Changes the first record named `ancien_nom` in place: its keys keep their order, and keys the
// change does not name stay. Nothing happens when no record has that name.
void appliquer_modification(std::vector<FicheNiveau>& niveaux,
                            const ModificationNiveau& modification);

// Takes every record named `nom` out of the table.
void retirer_niveau(std::vector<FicheNiveau>& niveaux, const std::string& nom);

// The texts that prefill the change dialog: the name, the hours as held, the groups (0 when
// absent) and the maximum per teacher (3 when absent).
SaisieNiveau textes_niveau(const FicheNiveau& niveau);

}  // namespace moteur

#pragma once

#include <memory>
#include <string>

#include <QPointer>

#include "interface/champs.h"
#include "moteur/carte_ordonnee.h"
#include "moteur/departement/saisie.h"

class QLabel;

// One level's fields in a teacher's row: the most groups (as typed) and "Fixe".
struct ChampsNiveau {
    ChampTexte max;
    ChampCoche fixe;
};

// One teacher's row of input fields in the constraints grid. Every field but `fixe` holds its
// text exactly as typed; trimming and reading happen where the values are used.
struct LigneSaisie {
    ChampTexte hp;
    ChampTexte hsa;
    ChampTexte bloc1;
    ChampTexte bloc2;
    // Level name -> fields, one per level of the grid when the row was built, in its order.
    moteur::CarteOrdonnee<std::string, std::unique_ptr<ChampsNiveau>> niveaux;
    ChampTexte nb_niveaux_max;
    ChampChoix niveau_souhait;  // "" for none ("Aucun")
    // Wished numbers of groups by level: held with the row so that opening, rebuilding and
    // saving keep them.
    moteur::VoeuxEnseignant voeux;
    // The wishes in a few characters beside the row's "Vœux…" button ("3e×2, 6e×0").
    QPointer<QLabel> resume_voeux;

    // Sets the wishes and their summary in the row.
    void definir_voeux(moteur::VoeuxEnseignant nouveaux);

    // The row's texts, as the core's checks, the save and the search read them.
    moteur::TextesLigne textes() const;
};

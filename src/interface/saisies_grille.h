#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QString>

#include "interface/ligne_saisie.h"
#include "moteur/carte_ordonnee.h"

// What the user typed and ticked in the grid's rows, taken before a rebuild of the grid and
// put back into the new rows afterwards, so that adding, changing or removing a level or a
// teacher loses nothing typed.
class SaisiesGrille {
  public:
    using Lignes = moteur::CarteOrdonnee<std::string, std::unique_ptr<LigneSaisie>>;

    // Takes the texts and ticks of every row.
    explicit SaisiesGrille(const Lignes& lignes);

    // The values taken for level `ancien` (max, Fixe, wished level, wishes) go to level
    // `nouveau`.
    void renommer_niveau(const std::string& ancien, const std::string& nouveau);

    // Puts them back into the rows of teachers that were there before, for the levels each row
    // had before; new rows and new levels keep what they were built with. A wished level that
    // the grid no longer holds goes with its level ("Aucun"), and so do the wishes on it. Every
    // write runs its field's watchers, in the order the grid's filling uses (the blocks check
    // themselves).
    void remettre(Lignes& lignes) const;

  private:
    struct Ligne {
        QString hp, hsa, bloc1, bloc2, nb_niveaux_max, niveau_souhait;
        std::map<std::string, std::pair<QString, bool>> niveaux;  // max, Fixe
        moteur::VoeuxEnseignant voeux;
    };
    std::map<std::string, Ligne> lignes_;
};

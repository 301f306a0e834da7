/*
 * Fills a window's own copies of the engine's tables and builds the name index over the copied
 * level records.
 */
#include "interface/copies_moteur.h"

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

void CopiesMoteur::copier_depuis_moteur() {
    const auto& etat = moteur::etat();
    enseignants_liste = etat.enseignants;
    niveaux_liste = etat.niveaux;
    niveaux_data_liste = etat.niveaux_data;
    // The index holds positions in the table just replaced, so the old ones no longer mean
    // anything.
    indexer_niveaux();
    try {
        nb_niveaux_max_effectif = moteur::nb_niveaux_max_effectif();
    } catch (const moteur::Erreur&) {
        // A value of the wrong kind: the window keeps the maximum it had.
    }
}

void CopiesMoteur::indexer_niveaux() {
    niveaux_dict.clear();
    for (std::size_t i = 0; i < niveaux_data_liste.size(); ++i) {
        try {
            niveaux_dict[moteur::nom_niveau(niveaux_data_liste[i])] = i;
        } catch (const moteur::Erreur&) {
        }
    }
}

/*
 * Chains the three preparation steps and rewraps an Erreur from the last one as ErreurAdoption.
 * Since that type derives from Erreur, a caller that distinguishes them must catch ErreurAdoption
 * first.
 */
#include "moteur/departement/preparation_recherche.h"

#include "moteur/departement/adoption.h"

namespace moteur {

EntreesRecherche preparer_recherche(const SaisieRecherche& saisie) {
    synchroniser_data(saisie.enseignants_liste, saisie.lignes);
    EntreesRecherche entrees = lire_entrees_recherche(
        saisie.enseignants_liste, saisie.niveaux_liste, saisie.lignes, saisie.nb_niveaux_max);
    try {
        adopter_tables(saisie.niveaux_data, saisie.enseignants_liste, saisie.nb_niveaux_max);
    } catch (const Erreur& erreur) {
        throw ErreurAdoption(erreur.what());
    }
    return entrees;
}

}  // namespace moteur

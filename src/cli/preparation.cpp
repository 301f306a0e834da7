#include "cli/preparation.h"

#include "document/lignes_initiales.h"
#include "document/preferences.h"
#include "moteur/chargement.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"
#include "moteur/saisie.h"

namespace cli {

RechercheDocument preparer_recherche(const std::filesystem::path& fichier) {
    moteur::Valeur document;
    try {
        document = document::lire_fichier(fichier);
        moteur::charger_donnees(document);
    } catch (const moteur::Erreur& e) {
        throw moteur::Erreur(std::string("Erreur lors du chargement : ") + e.what());
    }
    const auto& etat = moteur::etat();
    const moteur::LignesSaisie lignes = document::lignes_initiales(document);

    const moteur::TotauxHeures totaux = moteur::totaux_heures(etat.niveaux_data, lignes);
    if (!moteur::compatibilite_globale(totaux))
        throw moteur::Erreur(moteur::message_refus_recherche(totaux));

    RechercheDocument recherche;
    recherche.enseignants = etat.enseignants;
    moteur::synchroniser_data(recherche.enseignants, lignes);
    recherche.entrees = moteur::lire_entrees_recherche(recherche.enseignants, etat.niveaux, lignes,
                                                       moteur::nb_niveaux_max_effectif());
    return recherche;
}

}  // namespace cli

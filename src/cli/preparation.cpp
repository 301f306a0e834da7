#include "cli/preparation.h"

#include "document/entete.h"
#include "document/lignes_initiales.h"
#include "document/preferences.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/preparation_recherche.h"
#include "moteur/departement/saisie.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace cli {

RechercheDocument preparer_recherche(const std::filesystem::path& fichier,
                                     const VerificationNoms& apres_chargement) {
    // Opening: the document is read and loaded, and the rows are filled, as the window does
    // when it opens a document; a failure of any of these is a failed load.
    moteur::Valeur document;
    moteur::LignesSaisie lignes;
    std::int64_t nb_niveaux_max = 0;
    try {
        document = document::lire_fichier(fichier);
        moteur::charger_donnees(document);
        nb_niveaux_max = moteur::nb_niveaux_max_effectif();
        lignes = document::lignes_initiales(document);
    } catch (const moteur::Erreur& e) {
        throw moteur::Erreur(std::string("Erreur lors du chargement : ") + e.what());
    }
    // The window's working copies are the engine's tables right after the load.
    const auto& etat = moteur::etat();
    if (apres_chargement) apres_chargement(etat.enseignants, etat.niveaux);
    const std::vector<moteur::FicheNiveau> niveaux_data = etat.niveaux_data;
    const std::vector<std::string> niveaux = etat.niveaux;

    const moteur::TotauxHeures totaux = moteur::totaux_heures(niveaux_data, lignes);
    if (!moteur::compatibilite_globale(totaux))
        throw moteur::Erreur(moteur::message_refus_recherche(totaux));

    RechercheDocument recherche;
    recherche.enseignants = etat.enseignants;
    // The header as the window's fields pass it on: trimmed.
    const document::Entete entete = document::lire_entete(document);
    recherche.etablissement = nombres::sans_espaces(entete.etablissement.value_or(""));
    recherche.matiere = nombres::sans_espaces(entete.matiere.value_or(""));
    try {
        recherche.entrees = moteur::preparer_recherche(
            {niveaux_data, niveaux, recherche.enseignants, nb_niveaux_max, lignes});
    } catch (const moteur::ErreurAdoption& e) {
        throw moteur::Erreur(std::string("Erreur lors de la recherche : ") + e.what());
    }
    recherche.document = std::move(document);
    return recherche;
}

}  // namespace cli

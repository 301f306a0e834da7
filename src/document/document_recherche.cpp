/*
 * Turns search inputs into a document by taking the same route as the grid: per-teacher entries
 * are built first, lignes_initiales turns them into rows, and construire_document works from the
 * filled contents. Teachers, levels and the global limit come from the engine's state, so the
 * department must already be loaded there. Inputs for a teacher or level the engine does not list
 * are left out.
 */
#include "document/document_recherche.h"

#include "document/construction.h"
#include "document/lignes_initiales.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"

namespace document {

moteur::Valeur document_de_la_recherche(const moteur::ContraintesUtilisateur& contraintes,
                                        const moteur::NiveauxSouhaites& niveaux_souhaites,
                                        const moteur::NbNiveauxMax& nb_niveaux_max,
                                        const std::string& etablissement,
                                        const std::string& matiere) {
    using moteur::Valeur;
    const auto& etat = moteur::etat();
    // The inputs as the document's teacher entries, which fill the grid's rows as when the
    // window opens a document.
    Valeur entrees = Valeur::object();
    for (const auto& nom : etat.enseignants) {
        Valeur entree = Valeur::object();
        Valeur niveaux = Valeur::object();
        if (const auto* du_professeur = contraintes.chercher(nom)) {
            for (const auto& niveau : etat.niveaux) {
                const moteur::ContrainteNiveau* c = du_professeur->chercher(niveau);
                if (!c) continue;
                // An exact count wins over a maximum: exact 2 with max 4 gives "2" and fixe true,
                // max 4 alone gives "4" and false, neither gives an empty text and false.
                const auto max = c->exact ? c->exact : c->max;
                niveaux[niveau] = {{"max", max ? nombres::entier(*max) : ""},
                                   {"fixe", c->exact.has_value()}};
            }
        }
        entree["niveaux"] = std::move(niveaux);
        // Both the pointer and the optional it leads to may be empty. The key is then left out,
        // not set to null: lignes_initiales keeps the global limit for an absent key but blanks
        // the field for a null.
        if (const auto* limite = nb_niveaux_max.chercher(nom); limite && *limite)
            entree["nb_niveaux_max"] = nombres::entier(**limite);
        if (const auto* souhait = niveaux_souhaites.chercher(nom); souhait && *souhait)
            entree["niveau_souhait"] = **souhait;
        entrees[nom] = std::move(entree);
    }
    ContenuFenetre contenu;
    contenu.niveaux = etat.niveaux_data;
    contenu.niveaux_liste = etat.niveaux;
    contenu.nb_niveaux_max_global = moteur::nb_niveaux_max_effectif();
    contenu.enseignants_liste = etat.enseignants;
    contenu.lignes = lignes_initiales(Valeur{{"enseignants", std::move(entrees)}});
    contenu.etablissement = etablissement;
    contenu.matiere = matiere;
    return construire_document(contenu);
}

}  // namespace document

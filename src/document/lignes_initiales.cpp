/*
 * Builds the grid's rows in layers, later ones overwriting earlier ones: fixed defaults, then the
 * engine's record for hours and blocks, then the document's entry for limits, wishes and levels.
 * The engine's state decides which teachers and levels exist, so the document can fill rows but
 * not add any.
 */
#include "document/lignes_initiales.h"

#include "document/voeux.h"
#include "moteur/departement/controles_heures.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/index_objet.h"
#include "moteur/nombres.h"

namespace document {

using moteur::Valeur;

namespace {

// A document value as the text of a field.
std::string texte(const Valeur& valeur) {
    if (valeur.is_null()) return "";
    return nombres::tel_que_tenu(valeur);
}

// A number ticks the box when it is not zero; a text, even "true", a null or a list leaves it
// unticked.
bool coche(const Valeur& valeur) {
    if (valeur.is_boolean()) return valeur.get<bool>();
    if (valeur.is_number()) return valeur.get<double>() != 0.0;
    return false;
}

// Null stands for both a missing key and a value that is not an object. The pointer refers into
// `objet`, which must outlive it.
const Valeur* membre_objet(const Valeur& objet, const std::string& cle) {
    if (!objet.is_object()) return nullptr;
    auto it = objet.find(cle);
    return it == objet.end() ? nullptr : &*it;
}

void remplir_depuis_entree(const Valeur& entree, moteur::TextesLigne& ligne) {
    if (!entree.is_object()) return;
    if (const Valeur* v = membre_objet(entree, "nb_niveaux_max")) ligne.nb_niveaux_max = texte(*v);
    if (const Valeur* v = membre_objet(entree, "niveau_souhait")) ligne.niveau_souhait = texte(*v);
    if (const Valeur* voeux = membre_objet(entree, "voeux")) ligne.voeux = lire_voeux(*voeux);
    const Valeur* niveaux = membre_objet(entree, "niveaux");
    if (!niveaux || !niveaux->is_object()) return;
    const moteur::IndexObjet index(niveaux);
    // Walks the row's levels, not the entry's, so they must be seeded beforehand, and a document
    // level unknown to the engine is dropped.
    for (auto& [niveau, champ] : ligne.niveaux) {
        const Valeur* objet = index.chercher(niveau);
        if (!objet || !objet->is_object()) continue;
        const Valeur* max = membre_objet(*objet, "max");
        const Valeur* fixe = membre_objet(*objet, "fixe");
        // Text and box are replaced together: an entry holding only a true "fixe" gives an empty
        // maximum with the box ticked.
        champ = {max ? texte(*max) : "", fixe ? coche(*fixe) : false};
    }
}

}  // namespace

moteur::LignesSaisie lignes_initiales(const Valeur& document) {
    const auto& etat = moteur::etat();
    const std::string limite = nombres::entier(moteur::nb_niveaux_max_effectif());
    const moteur::IndexObjet entrees(membre_objet(document, "enseignants"));
    moteur::LignesSaisie lignes;
    // Without a level the grid shows no row at all, so the hour totals are 0.
    if (etat.niveaux_data.empty()) return lignes;
    for (const auto& nom : etat.enseignants) {
        moteur::TextesLigne& ligne = lignes[nom];
        ligne.hp = "18";
        ligne.hsa = "0";
        ligne.nb_niveaux_max = limite;
        for (const auto& niveau : etat.niveaux) ligne.niveaux[niveau] = {"", false};
        if (const auto fiche = moteur::fiche_enseignant(nom)) {
            ligne.hp = nombres::decimal(fiche->horaire.first);
            ligne.hsa = nombres::decimal(fiche->horaire.second);
            if (auto paire = moteur::textes_blocs(*fiche)) {
                ligne.bloc1 = paire->first;
                ligne.bloc2 = paire->second;
                // Needs the row's HP and both blocks already set, as it compares these texts;
                // without a result the second block stays as recorded.
                if (auto marque = moteur::bloc2_marque(ligne.hp, ligne.bloc1, ligne.bloc2))
                    ligne.bloc2 = *marque;
            }
        }
        if (const Valeur* entree = entrees.chercher(nom)) remplir_depuis_entree(*entree, ligne);
    }
    return lignes;
}

}  // namespace document

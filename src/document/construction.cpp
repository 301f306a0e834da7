/*
 * Turns the window's contents into the JSON document to be saved. Objects keep their keys in
 * insertion order, so the order of the assignments is the order in the file. construire_document()
 * takes each listed teacher's row, if there is one, and has entree_enseignant() build the entry
 * from it.
 */
#include "document/construction.h"

#include <algorithm>

#include "moteur/nombres.h"

namespace document {

namespace {

std::string nettoye(const std::string& texte) { return std::string(nombres::sans_espaces(texte)); }

}  // namespace

moteur::Valeur entree_enseignant(const moteur::TextesLigne& ligne,
                                 const std::vector<std::string>& niveaux_liste) {
    using moteur::Valeur;
    Valeur entree = Valeur::object();
    entree["hp"] = nettoye(ligne.hp);
    entree["hsa"] = nettoye(ligne.hsa);
    entree["bloc1"] = nettoye(ligne.bloc1);
    entree["bloc2"] = nettoye(ligne.bloc2);
    // The typed texts are stored above whether or not they read as numbers; if one block does not,
    // the pair is null and both texts remain.
    const auto bloc1 = nombres::lire_decimal(ligne.bloc1);
    const auto bloc2 = nombres::lire_decimal(ligne.bloc2);
    entree["contrainte_repartition"] =
        bloc1 && bloc2 ? Valeur::array({*bloc1, *bloc2}) : Valeur(nullptr);
    Valeur niveaux = Valeur::object();
    // Going through the list rather than the row fixes the order of the levels and drops those the
    // row holds but the list no longer has.
    for (const auto& niveau : niveaux_liste) {
        const auto* champ = ligne.niveaux.chercher(niveau);
        if (!champ) continue;
        Valeur contrainte = Valeur::object();
        contrainte["max"] = nettoye(champ->first);
        contrainte["fixe"] = champ->second;
        niveaux[niveau] = std::move(contrainte);
    }
    entree["niveaux"] = std::move(niveaux);
    entree["nb_niveaux_max"] = nettoye(ligne.nb_niveaux_max);
    entree["niveau_souhait"] = ligne.niveau_souhait;
    // Only a teacher with wishes has the key: other entries stay as they always were.
    Valeur voeux = Valeur::object();
    // Wishes keep the row's own order. With levels A and B listed, wishes on A and C write A
    // alone; a wish on C alone writes no key.
    for (const auto& [niveau, groupes] : ligne.voeux)
        if (std::find(niveaux_liste.begin(), niveaux_liste.end(), niveau) != niveaux_liste.end())
            voeux[niveau] = groupes;
    if (!voeux.empty()) entree["voeux"] = std::move(voeux);
    return entree;
}

moteur::Valeur construire_document(const ContenuFenetre& contenu) {
    using moteur::Valeur;
    Valeur document = Valeur::object();
    Valeur enseignants = Valeur::object();
    for (const auto& nom : contenu.enseignants_liste)
        if (const auto* ligne = contenu.lignes.chercher(nom))
            enseignants[nom] = entree_enseignant(*ligne, contenu.niveaux_liste);
    document["enseignants"] = std::move(enseignants);
    Valeur niveaux = Valeur::array();
    // These records come from contenu.niveaux, while the teachers' entries follow niveaux_liste:
    // the caller must keep the two in step.
    for (const auto& niveau : contenu.niveaux) niveaux.push_back(niveau.objet);
    document["niveaux"] = std::move(niveaux);
    document["nb_niveaux_max_global"] = contenu.nb_niveaux_max_global;
    document["version"] = "2.0";
    // Holds each listed name in order, including teachers without a row, who have no entry under
    // "enseignants".
    Valeur liste = Valeur::array();
    for (const auto& nom : contenu.enseignants_liste) liste.push_back(nom);
    document["enseignants_liste"] = std::move(liste);
    document["etablissement"] = nettoye(contenu.etablissement);
    document["matiere"] = nettoye(contenu.matiere);
    return document;
}

}  // namespace document

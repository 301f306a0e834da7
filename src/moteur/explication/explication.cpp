/*
 * Explaining an empty search takes two steps: the inputs and the engine state are first copied
 * into one self-contained entry, then the explanation is computed from that entry alone. The
 * computing step builds a single count object, which the causes and the search for changes share,
 * along with one deadline. Single changes are tried first, and pairs only when no single change
 * helps. The flags set on the way choose the French sentences that the text functions return.
 */
#include "moteur/explication/explication.h"

#include <algorithm>

#include "moteur/departement/etat.h"
#include "moteur/departement/saisie.h"
#include "moteur/erreur.h"
#include "moteur/explication/explication_comptage.h"
#include "moteur/explication/explication_recherche.h"
#include "moteur/nombres.h"

namespace moteur {

std::string texte_solutions(const Nombre& nombre) {
    return nombres::entier(nombre) + " solution(s)";
}

std::string note(const Explication& explication) {
    if (!explication.limite_atteinte) return "";
    // An interruption during the single changes keeps expliquer from starting the pairs, so this
    // flag also tells which stage was cut short.
    return explication.paires_cherchees
               ? "Recherche arrêtée à sa limite de travail : d'autres combinaisons n'ont pas été "
                 "essayées."
               : "Recherche arrêtée à sa limite de travail : d'autres changements n'ont pas été "
                 "essayés.";
}

std::string introduction(const Explication& explication) {
    const bool paires = explication.paires_cherchees;
    // An empty list has its own sentence, since the other two end with a colon and need changes
    // after them.
    if (explication.assouplissements.empty())
        return paires ? "Aucun changement de ces contraintes, seul ou avec un autre, ne donne de "
                        "solution."
                      : "Aucun changement isolé de ces contraintes ne donne de solution.";
    return paires
               ? "Aucun changement isolé ne suffit ; il suffirait de deux changements à la fois :"
               : "Pour obtenir des solutions, il suffirait de :";
}

EntreeExplication lire_entree_explication(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const std::vector<Fixation>& fixations) {
    // Without a list, every teacher of the engine state takes part; a list that is given but empty
    // stays empty.
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    EntreeExplication entree;
    entree.niveaux = lire_niveaux();
    entree.limite_globale = nb_niveaux_max_effectif();
    entree.heures_niveaux = total_heures_niveaux(etat().niveaux_data);
    for (const auto& nom : liste)
        entree.enseignants.push_back(parametres_enseignant(
            nom, contraintes_utilisateur, niveaux_souhaites, nb_niveaux_max, entree.niveaux.noms));
    const auto& niveaux = entree.niveaux.noms;
    // Pins are checked against the teachers and levels of this very search, before any count. The
    // teacher is tested first, so a pin wrong on both names only the teacher in its error.
    for (const auto& f : fixations) {
        if (std::find(liste.begin(), liste.end(), f.enseignant) == liste.end())
            throw Erreur("Enseignant inconnu : " + entre_guillemets(f.enseignant));
        if (std::find(niveaux.begin(), niveaux.end(), f.niveau) == niveaux.end())
            throw Erreur("Niveau inconnu : " + entre_guillemets(f.niveau));
    }
    entree.fixations = fixations;
    return entree;
}

Explication expliquer(const EntreeExplication& entree, const LimitesComptage& limites,
                      const LimitesExplication& travail) {
    // The deadline is fixed before the causes are computed, so the time they take is deducted from
    // what is left for the changes.
    ComptageExplication comptage(entree, limites,
                                 ComptageExplication::Horloge::now() + travail.duree);
    Explication explication;
    explication.causes = causes(comptage);
    // The causes must be known by now: the search for changes receives them.
    RechercheChangements recherche(comptage, explication.causes, travail);
    explication.assouplissements = recherche.simples();
    // Pairs when no single change helps; with three teachers without assignments, no pair can.
    if (explication.assouplissements.empty() && comptage.nb_vides() <= 2 &&
        !comptage.interrompu()) {
        // Set even if no pair is found in the end, so that introduction can say that changes were
        // tried two at a time as well.
        explication.paires_cherchees = true;
        explication.assouplissements = recherche.paires();
    }
    // Read last, so that it covers the single changes and the pairs.
    explication.limite_atteinte = recherche.limite_atteinte();
    return explication;
}

Explication expliquer_absence_de_solution(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const std::vector<Fixation>& fixations) {
    return expliquer(lire_entree_explication(contraintes_utilisateur, niveaux_souhaites,
                                             nb_niveaux_max, enseignants_liste, fixations));
}

}  // namespace moteur

/*
 * Gathers the state's level tables into parallel lists and holds the refusals of negative
 * quantities. Reading and refusing are separate: lire_niveaux accepts negative values and only
 * flags negative hours, while refuser_niveaux_negatifs raises for them. The limit and service
 * reads do both at once.
 */
#include "moteur/departement/niveaux_lus.h"

#include <unordered_set>

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

NiveauxLus lire_niveaux() {
    NiveauxLus lus;
    std::unordered_set<std::string> vus;
    for (const auto& nom : etat().niveaux) {
        // Assignments and solutions are keyed by level name: a name held twice cannot be told
        // apart, and its hours would count twice.
        if (!vus.insert(nom).second)
            throw Erreur("Le niveau " + entre_guillemets(nom) +
                         " figure deux fois dans la liste des niveaux");
        // The four lists grow together, so index n means the same level in each;
        // refuser_niveaux_negatifs relies on this.
        lus.noms.push_back(nom);
        lus.heures.push_back(horaire_volume(nom));
        lus.max_par_enseignant.push_back(max_par_enseignant(nom));
        lus.effectifs.push_back(effectif(nom));
        // Zero hours leave the flag as it is; one negative value clears it for the whole list.
        if (lus.heures.back() < 0.0) lus.heures_positives = false;
    }
    return lus;
}

namespace {

[[noreturn]] void refuser_negatif(const std::string& cle_et_lieu, const std::string& valeur) {
    throw Erreur(cle_et_lieu + " ne peut pas être négatif : " + valeur);
}

}  // namespace

void refuser_niveaux_negatifs(const NiveauxLus& niveaux) {
    // Stops at the first negative value, level by level, with hours before groups before the
    // maximum. A group count of -1 for 6e gives "'groupes' du niveau '6e' ne peut pas être négatif
    // : -1".
    for (std::size_t n = 0; n < niveaux.taille(); ++n) {
        const std::string lieu = " du niveau " + entre_guillemets(niveaux.noms[n]);
        if (niveaux.heures[n] < 0.0)
            refuser_negatif("'heures'" + lieu, nombres::decimal(niveaux.heures[n]));
        if (niveaux.effectifs[n] < 0)
            refuser_negatif("'groupes'" + lieu, nombres::entier(niveaux.effectifs[n]));
        if (niveaux.max_par_enseignant[n] < 0)
            refuser_negatif("'max_par_enseignant'" + lieu,
                            nombres::entier(niveaux.max_par_enseignant[n]));
    }
}

std::int64_t lire_limite_globale() {
    const std::int64_t limite = nb_niveaux_max_effectif();
    if (limite < 0) refuser_negatif("'nb_niveaux_max_global'", nombres::entier(limite));
    return limite;
}

std::pair<double, double> lire_service(const FicheEnseignant& fiche) {
    const std::string lieu = " de l'enseignant " + entre_guillemets(fiche.nom);
    const auto [hp, hsa] = fiche.horaire;
    // Zero passes for both; HP is tested first, so it is the one reported when both are negative.
    if (hp < 0.0) refuser_negatif("'hp'" + lieu, nombres::decimal(hp));
    if (hsa < 0.0) refuser_negatif("'hsa'" + lieu, nombres::decimal(hsa));
    return fiche.horaire;
}

}  // namespace moteur

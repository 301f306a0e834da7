#include "moteur/niveaux_lus.h"

#include <unordered_set>

#include "moteur/erreur.h"
#include "moteur/etat.h"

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
        lus.noms.push_back(nom);
        lus.heures.push_back(horaire_volume(nom));
        lus.max_par_enseignant.push_back(max_par_enseignant(nom));
        lus.effectifs.push_back(effectif(nom));
        if (lus.heures.back() < 0.0) lus.heures_positives = false;
    }
    return lus;
}

}  // namespace moteur

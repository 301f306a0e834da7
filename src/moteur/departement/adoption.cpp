/*
 * Swaps new level tables, a new teacher list and a new global maximum into the shared state.
 * Everything is prepared on a copy that replaces the live state in the last statement. Teacher
 * records are not rebuilt: those already held are picked again by name.
 */
#include "moteur/departement/adoption.h"

#include <memory>
#include <unordered_set>

#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

namespace moteur {

void adopter_tables(const std::vector<FicheNiveau>& niveaux_data,
                    const std::vector<std::string>& enseignants_liste,
                    std::int64_t nb_niveaux_max) {
    // Built aside and swapped in at the end, so that a failure changes nothing.
    EtatMoteur nouvel = etat();
    Valeur niveaux = Valeur::array();
    // Going back through a JSON array lets the level loader apply its own size limit and key
    // checks here too.
    for (const auto& niveau : niveaux_data) niveaux.push_back(niveau.objet);
    charger_table_niveaux(niveaux, nouvel);
    nouvel.nb_niveaux_max_effectif = nb_niveaux_max;

    std::unordered_set<std::string> vus;
    for (const auto& nom : enseignants_liste)
        if (!vus.insert(nom).second)
            throw Erreur("L'enseignant " + entre_guillemets(nom) +
                         " figure deux fois dans la liste des enseignants");
    // The records stay the same objects: `data` and `enseignants_data` keep sharing them.
    std::unordered_map<std::string, std::shared_ptr<FicheEnseignant>> data;
    std::vector<std::shared_ptr<FicheEnseignant>> enseignants_data;
    for (const auto& nom : enseignants_liste) {
        auto it = nouvel.data.find(nom);
        // A listed name without a record stays in the teacher list but enters neither record
        // table.
        if (it == nouvel.data.end()) continue;
        data[nom] = it->second;
        enseignants_data.push_back(it->second);
    }
    nouvel.enseignants = enseignants_liste;
    nouvel.data = std::move(data);
    nouvel.enseignants_data = std::move(enseignants_data);
    etat() = std::move(nouvel);
}

}  // namespace moteur

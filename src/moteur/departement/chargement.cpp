/*
 * Turns a preferences document into the engine's tables: levels first, then the global maximum,
 * then the teachers with their hours and split. charger_donnees hands one copy of the state to
 * each loader in turn and moves it into place last, so a bad teacher entry also discards levels
 * that had already loaded. Both list loaders check the shape and size of their list before they
 * touch the copy.
 */
#include "moteur/departement/chargement.h"

#include <unordered_set>

#include "moteur/departement/etat.h"
#include "moteur/departement/index_objet.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

double lire_heures(const Valeur& valeur, const char* cle, const std::string& enseignant,
                   double defaut) {
    // Prepared before the type is known, since the JSON number reader and both errors below name
    // the field and the teacher with it.
    const std::string contexte =
        entre_guillemets(cle) + " de l'enseignant " + entre_guillemets(enseignant);
    if (valeur.is_number()) return lire_nombre_json(valeur, contexte);
    if (valeur.is_string()) {
        const std::string& texte = valeur.get_ref<const std::string&>();
        // Text made only of spaces counts as empty and takes the default, so a blank "hp" read by
        // charger_enseignants gives 18.
        if (nombres::sans_espaces(texte).empty()) return defaut;
        if (auto nombre = nombres::lire_decimal(texte)) return *nombre;
        throw Erreur(contexte + " n'est pas un nombre décimal : \"" + texte + "\"");
    }
    // Null, booleans, lists and objects end here: an explicit null is refused, whereas a missing
    // key gets its default from the caller.
    throw Erreur(contexte + " n'est pas un nombre décimal : " + nombres::tel_que_tenu(valeur));
}

namespace {

// "'niveaux' compte 150 niveaux : au plus 100 sont acceptés".
void borner(const Valeur& liste, std::int64_t max, const char* cle, const char* quoi) {
    const auto taille = static_cast<std::int64_t>(liste.size());
    // The limit itself is accepted: 100 levels pass, 101 are refused.
    if (taille > max)
        throw Erreur(std::string(cle) + " compte " + nombres::entier(taille) + " " + quoi +
                     " : au plus " + nombres::entier(max) + " sont acceptés");
}

}  // namespace

void charger_table_niveaux(const Valeur& liste, EtatMoteur& nouvel) {
    if (!liste.is_array()) throw Erreur("'niveaux' n'est pas une liste de niveaux");
    borner(liste, NB_NIVEAUX_MAX, "'niveaux'", "niveaux");
    nouvel.niveaux.clear();
    nouvel.niveaux_data.clear();
    nouvel.effectifs.clear();
    nouvel.horaire_volume.clear();
    nouvel.max_par_enseignant.clear();
    for (const auto& objet : liste)
        if (!objet.is_object()) throw Erreur("Un élément de 'niveaux' n'est pas un objet JSON");
    // Key by key over every record: the first missing one is named in the order in which the
    // tables are built (every name, then every group count, then the hours, then the maxima).
    for (const char* cle : {"nom", "groupes", "heures", "max_par_enseignant"})
        for (const auto& objet : liste)
            if (!objet.contains(cle)) throw Erreur(entre_guillemets(cle));
    // The look-ups by key below rely on the loops above, which have established that each record
    // is an object holding all four keys.
    for (const auto& objet : liste) {
        FicheNiveau fiche{objet};
        const std::string nom = nom_niveau(fiche);
        nouvel.niveaux.push_back(nom);
        nouvel.effectifs[nom] = objet["groupes"];
        nouvel.horaire_volume[nom] = objet["heures"];
        nouvel.max_par_enseignant[nom] = objet["max_par_enseignant"];
        nouvel.niveaux_data.push_back(std::move(fiche));
    }
    // The count is stored apart from the list, so it must be set again whenever the list is
    // rebuilt.
    nouvel.nb_total_niveaux = static_cast<std::int64_t>(nouvel.niveaux.size());
}

namespace {

// Works in two passes: the names are all checked first, then each is looked up in the separate
// "enseignants" object of the document. Records follow the order of the list, entries for unlisted
// names are ignored, and a listed name without an entry is kept without a record.
void charger_enseignants(const Valeur& document, const Valeur& liste, EtatMoteur& nouvel) {
    if (!liste.is_array()) throw Erreur("'enseignants_liste' n'est pas une liste de noms");
    borner(liste, NB_ENSEIGNANTS_MAX, "'enseignants_liste'", "noms");
    std::vector<std::string> noms;
    std::unordered_set<std::string> vus;
    for (const auto& nom : liste) {
        if (!nom.is_string())
            throw Erreur("'enseignants_liste' contient une valeur qui n'est pas un nom : " +
                         nombres::tel_que_tenu(nom));
        // A repeated name would put two records in `enseignants_data`, while `data`, keyed by
        // name, could hold only one.
        if (!vus.insert(nom.get<std::string>()).second)
            throw Erreur("L'enseignant " + entre_guillemets(nom.get<std::string>()) +
                         " figure deux fois dans 'enseignants_liste'");
        noms.push_back(nom.get<std::string>());
    }
    const Valeur* entrees = nullptr;
    // An empty list does not need the "enseignants" key; the index then gets a null pointer, but
    // no name is left to look up.
    if (!noms.empty()) {
        auto it = document.find("enseignants");
        if (it == document.end()) throw Erreur("'enseignants'");
        if (!it->is_object()) throw Erreur("'enseignants' n'est pas un objet JSON");
        entrees = &*it;
    }
    const IndexObjet index(entrees);
    nouvel.enseignants = noms;
    nouvel.enseignants_data.clear();
    nouvel.data.clear();
    for (const auto& nom : noms) {
        const Valeur* trouvee = index.chercher(nom);
        if (!trouvee) continue;
        const Valeur& entree = *trouvee;
        if (!entree.is_object())
            throw Erreur("L'entrée de l'enseignant " + entre_guillemets(nom) +
                         " n'est pas un objet JSON");
        // A new record is made instead of changing the old one: the copied state still shares its
        // records with the live state, so an edit in place would show there even if the load
        // failed later.
        auto fiche = std::make_shared<FicheEnseignant>();
        fiche->nom = nom;
        auto hp = entree.find("hp");
        auto hsa = entree.find("hsa");
        // A missing key and a blank text lead to the same defaults, 18 hours for "hp" and 0 for
        // "hsa"; the two values have to stay equal on each line.
        fiche->horaire.first = hp == entree.end() ? 18.0 : lire_heures(*hp, "hp", nom, 18.0);
        fiche->horaire.second = hsa == entree.end() ? 0.0 : lire_heures(*hsa, "hsa", nom, 0.0);
        auto repartition = entree.find("contrainte_repartition");
        if (repartition != entree.end()) fiche->contrainte_repartition = *repartition;
        blocs(*fiche);  // a split that is not a pair of hours is refused here
        nouvel.enseignants_data.push_back(fiche);
    }
    // The map points to the same records as the list, so a change made through one is seen through
    // the other.
    for (const auto& fiche : nouvel.enseignants_data) nouvel.data[fiche->nom] = fiche;
}

}  // namespace

void charger_donnees(const Valeur& preferences) {
    if (!preferences.is_object()) throw Erreur("Le document n'est pas un objet JSON");
    // Built aside and swapped in at the end, so that a failure changes nothing.
    EtatMoteur nouvel = etat();
    if (auto it = preferences.find("niveaux"); it != preferences.end())
        charger_table_niveaux(*it, nouvel);
    if (auto it = preferences.find("nb_niveaux_max_global"); it != preferences.end())
        nouvel.nb_niveaux_max_effectif = *it;
    if (auto it = preferences.find("enseignants_liste"); it != preferences.end())
        charger_enseignants(preferences, *it, nouvel);
    etat() = std::move(nouvel);
}

}  // namespace moteur

/*
 * Holds the engine's single shared state and gives checked access to it. The tables keep raw JSON
 * values, so each read converts them through lire_entier_json or lire_nombre_json, which raise an
 * Erreur built from the context text they receive. The readers by level record work on the record
 * they are given, while the readers by name look in the tables of etat().
 */
#include "moteur/etat.h"

#include <cmath>

#include "moteur/erreur.h"

namespace moteur {

EtatMoteur& etat() {
    // Built on the first call and shared by all callers; access to it after that is not
    // synchronised here.
    static EtatMoteur instance;
    return instance;
}

// Assigns over the same object, so a reference to the state stays valid, but references and
// iterators into its former tables do not.
void reinitialiser_etat() { etat() = EtatMoteur{}; }

std::int64_t lire_entier_json(const Valeur& valeur, const std::string& contexte) {
    if (valeur.is_number_integer()) {
        // An unsigned value above INT64_MAX would not fit the signed result, so it is refused
        // before the conversion. A value written as 3.0 is not of integer kind and ends in the
        // error below.
        if (valeur.is_number_unsigned() &&
            valeur.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            throw Erreur(contexte + " est un nombre trop grand");
        return valeur.get<std::int64_t>();
    }
    throw Erreur(contexte + " n'est pas un nombre entier");
}

double lire_nombre_json(const Valeur& valeur, const std::string& contexte) {
    if (valeur.is_number()) {
        const double nombre = valeur.get<double>();
        if (!std::isfinite(nombre)) throw Erreur(contexte + " n'est pas un nombre fini");
        return nombre;
    }
    throw Erreur(contexte + " n'est pas un nombre");
}

namespace {

// The returned reference points into the record, so it must not outlive it. A missing key raises
// an error whose text is just the quoted key.
const Valeur& cle_niveau(const FicheNiveau& niveau, const char* cle) {
    if (!niveau.objet.is_object()) throw Erreur("Un niveau n'est pas un objet JSON");
    auto it = niveau.objet.find(cle);
    if (it == niveau.objet.end()) throw Erreur(entre_guillemets(cle));
    return *it;
}

std::string contexte_niveau(const char* cle, const std::string& niveau) {
    return entre_guillemets(cle) + " du niveau " + entre_guillemets(niveau);
}

}  // namespace

std::string nom_niveau(const FicheNiveau& niveau) {
    const Valeur& nom = cle_niveau(niveau, "nom");
    if (!nom.is_string()) throw Erreur("'nom' d'un niveau n'est pas un texte");
    return nom.get<std::string>();
}

// The name is read to build the context even when the hours are valid, so a level without a usable
// name raises an error here too. The two readers below behave the same way.
double heures_niveau(const FicheNiveau& niveau) {
    return lire_nombre_json(cle_niveau(niveau, "heures"),
                            contexte_niveau("heures", nom_niveau(niveau)));
}

std::int64_t groupes_niveau(const FicheNiveau& niveau) {
    return lire_entier_json(cle_niveau(niveau, "groupes"),
                            contexte_niveau("groupes", nom_niveau(niveau)));
}

std::int64_t max_niveau(const FicheNiveau& niveau) {
    return lire_entier_json(cle_niveau(niveau, "max_par_enseignant"),
                            contexte_niveau("max_par_enseignant", nom_niveau(niveau)));
}

double horaire_volume(const std::string& niveau) {
    const auto& table = etat().horaire_volume;
    auto it = table.find(niveau);
    // A level without hours is an error, unlike in the next two readers, which fall back to 0
    // groups and to a maximum of 3.
    if (it == table.end()) throw Erreur(entre_guillemets(niveau));
    return lire_nombre_json(it->second, contexte_niveau("heures", niveau));
}

std::int64_t effectif(const std::string& niveau) {
    const auto& table = etat().effectifs;
    auto it = table.find(niveau);
    if (it == table.end()) return 0;
    return lire_entier_json(it->second, contexte_niveau("groupes", niveau));
}

std::int64_t max_par_enseignant(const std::string& niveau) {
    const auto& table = etat().max_par_enseignant;
    auto it = table.find(niveau);
    if (it == table.end()) return 3;
    return lire_entier_json(it->second, contexte_niveau("max_par_enseignant", niveau));
}

std::int64_t nb_niveaux_max_effectif() {
    return lire_entier_json(etat().nb_niveaux_max_effectif, "'nb_niveaux_max_global'");
}

// Returns a shared pointer, so the record stays alive for its holder even if the state is reset;
// null means that the teacher has no record.
std::shared_ptr<FicheEnseignant> fiche_enseignant(const std::string& nom) {
    const auto& data = etat().data;
    auto it = data.find(nom);
    return it == data.end() ? nullptr : it->second;
}

std::optional<std::vector<double>> blocs(const FicheEnseignant& fiche) {
    const Valeur& valeur = fiche.contrainte_repartition;
    // Null means no blocks were set, whereas an empty array gives an empty list; callers that ask
    // whether blocks apply have to test both.
    if (valeur.is_null()) return std::nullopt;
    const std::string contexte =
        "'contrainte_repartition' de l'enseignant " + entre_guillemets(fiche.nom);
    if (!valeur.is_array()) throw Erreur(contexte + " n'est pas une liste de nombres");
    std::vector<double> heures;
    for (const auto& element : valeur) heures.push_back(lire_nombre_json(element, contexte));
    return heures;
}

}  // namespace moteur

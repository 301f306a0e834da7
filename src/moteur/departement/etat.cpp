/*
 * Holds the engine's state and the checked reads made on it. Readers go through etat(), which
 * gives the process's instance unless an EtatLocal has redirected the calling thread to a copy.
 * JSON values stay raw in the state and in the level records, and are converted at each read by
 * lire_entier_json and lire_nombre_json, so a wrong kind is reported when the value is used.
 * Callers pass these a context text that tells the user which key and which level or teacher is at
 * fault.
 */
#include "moteur/departement/etat.h"

#include <cmath>

#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

namespace {

// The copy that this thread works on instead of the process's state, if any.
thread_local EtatMoteur* etat_du_fil = nullptr;

}  // namespace

// The redirection is looked up on each call, so a reference obtained before an EtatLocal is made
// still points to the earlier state.
EtatMoteur& etat() {
    static EtatMoteur instance;
    return etat_du_fil ? *etat_du_fil : instance;
}

// Goes through etat(), so under an EtatLocal it resets that thread's copy and not the process's
// state.
void reinitialiser_etat() { etat() = EtatMoteur{}; }

EtatMoteur copie_independante(const EtatMoteur& source) {
    // The plain copy duplicates the tables but only the pointers to the teacher records, hence the
    // two tables emptied and refilled below.
    EtatMoteur copie = source;
    copie.data.clear();
    copie.enseignants_data.clear();
    // Each record copied once, so that the copy's two tables keep sharing it.
    std::unordered_map<const FicheEnseignant*, std::shared_ptr<FicheEnseignant>> copies;
    // The map is keyed by the source record's address: a teacher met in `enseignants_data` is
    // copied, and the same teacher met later in `data` gets that same copy. A null pointer stays
    // null.
    const auto copier = [&](const std::shared_ptr<FicheEnseignant>& fiche) {
        if (!fiche) return fiche;
        auto& copie_fiche = copies[fiche.get()];
        if (!copie_fiche) copie_fiche = std::make_shared<FicheEnseignant>(*fiche);
        return copie_fiche;
    };
    for (const auto& fiche : source.enseignants_data)
        copie.enseignants_data.push_back(copier(fiche));
    for (const auto& [nom, fiche] : source.data) copie.data.emplace(nom, copier(fiche));
    return copie;
}

// Only the address of `copie` is kept, so it must outlive the guard. The previous pointer is saved
// before being replaced; guards must end in reverse order, on the thread that made them, for each
// to restore the right state.
EtatLocal::EtatLocal(EtatMoteur& copie) : precedent_(etat_du_fil) { etat_du_fil = &copie; }

EtatLocal::~EtatLocal() { etat_du_fil = precedent_; }

std::int64_t lire_entier_json(const Valeur& valeur, const std::string& contexte) {
    if (valeur.is_number_integer()) {
        // The JSON library counts unsigned values as integers; one above INT64_MAX would turn
        // negative when converted, so it is refused first.
        if (valeur.is_number_unsigned() &&
            valeur.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            throw Erreur(contexte + " est un nombre trop grand");
        return valeur.get<std::int64_t>();
    }
    // A whole-valued decimal (8.0), as other tools write integers, is that integer.
    if (valeur.is_number_float()) {
        const double nombre = valeur.get<double>();
        // 8.0 gives 8; 8.5, infinities and NaN go on to the final error. The lower bound uses a
        // strict comparison because -2^63 itself fits in 64 bits.
        if (std::isfinite(nombre) && std::trunc(nombre) == nombre) {
            // 2^63 is the first double beyond the 64-bit range.
            if (nombre >= 9223372036854775808.0 || nombre < -9223372036854775808.0)
                throw Erreur(contexte + " est un nombre trop grand");
            return static_cast<std::int64_t>(nombre);
        }
    }
    throw Erreur(contexte + " n'est pas un nombre entier");
}

double lire_nombre_json(const Valeur& valeur, const std::string& contexte) {
    if (valeur.is_number()) {
        const double nombre = valeur.get<double>();
        // A NaN compares false with everything, so later tests such as "less than 0" would let it
        // through.
        if (!std::isfinite(nombre)) throw Erreur(contexte + " n'est pas un nombre fini");
        return nombre;
    }
    throw Erreur(contexte + " n'est pas un nombre");
}

namespace {

// The reference points into the record, so it is valid only while the record lives and its object
// is not changed.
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

// The context is built before the value is checked, so a record without a readable name raises
// here even when its hours are good. The two reads below work the same way.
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
    // Hours have no default, unlike the group count and the maximum below: a level missing from
    // the table is an error.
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

std::shared_ptr<FicheEnseignant> fiche_enseignant(const std::string& nom) {
    const auto& data = etat().data;
    auto it = data.find(nom);
    return it == data.end() ? nullptr : it->second;
}

std::optional<std::vector<double>> blocs(const FicheEnseignant& fiche) {
    const Valeur& valeur = fiche.contrainte_repartition;
    if (valeur.is_null()) return std::nullopt;
    if (valeur.is_array() && valeur.empty()) return std::vector<double>{};
    const std::string contexte =
        "'contrainte_repartition' de l'enseignant " + entre_guillemets(fiche.nom);
    // The size is tested before the elements are indexed. [4, 14.0] passes and gives 4.0 and 14.0;
    // [18] or ["4", "14"] is refused.
    if (!valeur.is_array() || valeur.size() != 2 || !valeur[0].is_number() ||
        !valeur[1].is_number())
        throw Erreur(contexte + " doit être une paire d'heures (deux nombres) : " +
                     (valeur.is_string() ? "\"" + valeur.get<std::string>() + "\""
                                         : nombres::tel_que_tenu(valeur)));
    return std::vector<double>{lire_nombre_json(valeur[0], contexte),
                               lire_nombre_json(valeur[1], contexte)};
}

std::optional<std::pair<std::string, std::string>> textes_blocs(const FicheEnseignant& fiche) {
    // Called for its checks: once it returns two hours, the raw array is known to hold two numbers
    // and can be indexed. The texts come from that array because the doubles no longer tell 4 from
    // 4.0.
    const auto heures = blocs(fiche);
    if (!heures || heures->empty()) return std::nullopt;
    const Valeur& paire = fiche.contrainte_repartition;
    return std::pair{nombres::tel_que_tenu(paire[0]), nombres::tel_que_tenu(paire[1])};
}

}  // namespace moteur

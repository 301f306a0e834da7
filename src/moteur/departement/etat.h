#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "moteur/types.h"

namespace moteur {

// Printed by the reports; the engine itself does not use it.
inline constexpr int NB_NIVEAUX_MAX_STRUCTURE = 3;

// The engine's one shared state: the department loaded last. Values taken from the document
// are kept as held (a JSON value); the typed reads below check their kind when they are used.
struct EtatMoteur {
    std::vector<std::string> niveaux;
    std::vector<FicheNiveau> niveaux_data;
    std::unordered_map<std::string, Valeur> effectifs;
    std::unordered_map<std::string, Valeur> horaire_volume;
    std::unordered_map<std::string, Valeur> max_par_enseignant;
    std::vector<std::string> enseignants;
    // `data` and `enseignants_data` share their records: a change through one is seen by both.
    std::vector<std::shared_ptr<FicheEnseignant>> enseignants_data;
    std::unordered_map<std::string, std::shared_ptr<FicheEnseignant>> data;
    std::int64_t nb_total_niveaux = 0;
    Valeur nb_niveaux_max_effectif = 3;
};

// The state of this process, or the copy that this thread works on (EtatLocal).
EtatMoteur& etat();

// Puts the state back to its initial values (used by tests).
void reinitialiser_etat();

// A copy of `source` that shares nothing with it: its teacher records are copies too (shared
// between its own `data` and `enseignants_data`, as in the state), so that changing one never
// changes the other. A window keeps one to put the state back as it was.
EtatMoteur copie_independante(const EtatMoteur& source);

// While it lives, etat() on the thread that made it is `copie`: an engine job run on another
// thread reads its own copy of the state, never the process's. Guards nest.
class EtatLocal {
  public:
    explicit EtatLocal(EtatMoteur& copie);
    ~EtatLocal();
    EtatLocal(const EtatLocal&) = delete;
    EtatLocal& operator=(const EtatLocal&) = delete;

  private:
    EtatMoteur* precedent_;
};

// Typed reads of a level record; a missing key is reported as "'cle'", a value of the wrong
// kind names the level and the key.
std::string nom_niveau(const FicheNiveau& niveau);
double heures_niveau(const FicheNiveau& niveau);
std::int64_t groupes_niveau(const FicheNiveau& niveau);
std::int64_t max_niveau(const FicheNiveau& niveau);

// Typed reads of the state's level tables, for a level name of `niveaux`.
double horaire_volume(const std::string& niveau);
std::int64_t effectif(const std::string& niveau);            // 0 for a level without entry
std::int64_t max_par_enseignant(const std::string& niveau);  // 3 for a level without entry
std::int64_t nb_niveaux_max_effectif();

// The teacher's record, or nullptr.
std::shared_ptr<FicheEnseignant> fiche_enseignant(const std::string& nom);

// The one reading of a teacher's split into two blocks: nothing when the split is absent
// (null), an empty list for an empty list (no split either), otherwise the two hours. Any other
// value (one or three blocks, texts, an object) raises an error naming the teacher; the loader
// refuses such a document, so every reader of a loaded record sees a pair or nothing.
std::optional<std::vector<double>> blocs(const FicheEnseignant& fiche);

// The teacher's two block hours printed as the document holds them (4 vs 4.0); nothing
// without a split. Raises like `blocs`.
std::optional<std::pair<std::string, std::string>> textes_blocs(const FicheEnseignant& fiche);

// Integer and decimal reads of a JSON value, with the error text built from `contexte`
// ("'groupes' du niveau '6e'"). A whole-valued decimal (8.0) reads as that integer; a
// fractional one (8.5) is not an integer.
std::int64_t lire_entier_json(const Valeur& valeur, const std::string& contexte);
double lire_nombre_json(const Valeur& valeur, const std::string& contexte);

}  // namespace moteur

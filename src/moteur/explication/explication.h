#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/affectations/admissibles.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/nombre.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/types.h"
#include "moteur/vue/vue_solutions.h"

// Why a search finds no solution, and which changes of the user's constraints would give some.
// Everything is computed by the search's own means: each teacher's admissible assignments come
// from the code the search uses, and each change is counted again by the search's count, from
// the same data.
namespace moteur {

// "12 solution(s)".
std::string texte_solutions(const Nombre& nombre);

// A cause the user can act on: a teacher with no admissible assignment, a level that cannot be
// covered or must be exceeded, or, when neither, the combination itself.
struct Cause {
    std::string message;                    // a French sentence
    std::optional<std::string> enseignant;  // the teacher it names
    std::optional<std::string> niveau;      // the level it names
    friend bool operator==(const Cause&, const Cause&) = default;
};

enum class TypeAssouplissement {
    max,             // a teacher's maximum on a level raised by one, or removed
    fixe,            // a fixed count made a maximum only ("Fixe" unticked)
    hsa,             // the smallest HSA that gives solutions
    hp,              // the nearest HP, above or below, that gives solutions
    nb_niveaux_max,  // one more level allowed, up to the global maximum
    niveau_souhait,  // the wished level dropped
    blocs,           // the split into blocks dropped
    fixation,        // a pin of the view removed
    paire,           // two of the above together
};

// What each kind of change names and holds.
struct GenreAssouplissement {
    TypeAssouplissement type;
    const char* nom;  // the command line's JSON name: "max", "fixe", "hsa"...
    bool niveau;      // names a level
    enum class Valeur { aucune, entier, heures } valeur;  // Assouplissement::entier or ::heures
};
const GenreAssouplissement& genre(TypeAssouplissement type);

// genre(type).nom.
const char* nom_type(TypeAssouplissement type);

// One change of the inputs, or a pair of them. Every member has a default, so that a change is
// written with designated initialisers naming only what it sets.
struct Assouplissement {
    TypeAssouplissement type = TypeAssouplissement::max;
    std::string enseignant = {};
    std::string niveau = {};  // max, fixe and fixation: the level
    // max: the new maximum, nothing when it is removed (a fixed count follows the maximum: it
    // is raised with it, and removed with it); nb_niveaux_max: the new limit; fixation: the
    // number of groups of the pin removed.
    std::optional<std::int64_t> entier = std::nullopt;
    double heures = 0.0;  // hsa: the new HSA; hp: the new HP
    // paire: the two changes (each gives no solution alone: their numbers are 0).
    std::vector<Assouplissement> changements = {};
    // What to do, in French: "accepter 3 groupes de 6e pour Dubois".
    std::string message = {};
    Nombre nombre_solutions = 0;
};

struct Explication {
    std::vector<Cause> causes;
    // Single changes, at most NB_ASSOUPLISSEMENTS_MAX, most solutions first (ties in the order
    // they are tried: teachers in list order; per teacher max, fixe, hsa, hp, nb_niveaux_max,
    // niveau_souhait, blocs, fixation; levels in level order). When no single change gives
    // solutions: pairs of changes touching a cause, at most NB_PAIRES_MAX, most solutions first.
    std::vector<Assouplissement> assouplissements;
    // Whether pairs were looked for (no single change gives solutions, and at most two teachers
    // have no assignment at all).
    bool paires_cherchees = false;
    // The search stopped at its work limit: some changes, or pairs, were not tried.
    bool limite_atteinte = false;
};

// The note of an explanation that stopped at its work limit ("Recherche arrêtée à sa limite de
// travail : d'autres combinaisons n'ont pas été essayées."); empty otherwise.
std::string note(const Explication& explication);

// The sentence that introduces the changes ("Pour obtenir des solutions, il suffirait de :"),
// or says that none was found.
std::string introduction(const Explication& explication);

inline constexpr std::size_t NB_ASSOUPLISSEMENTS_MAX = 10;
inline constexpr std::size_t NB_PAIRES_MAX = 5;

// Everything an explanation reads, copied out of the engine state: it can then be computed on
// another thread while the state changes.
struct EntreeExplication {
    NiveauxLus niveaux;
    std::int64_t limite_globale = 3;
    // Hours of all the levels' groups, for the global hours rule.
    double heures_niveaux = 0.0;
    // The teachers of the search, in list order.
    std::vector<ParametresEnseignant> enseignants;
    // Pins of a view: every solution counted must satisfy each of them (two on the same teacher
    // and level with different numbers leave nothing).
    std::vector<Fixation> fixations;
};

// Reads the inputs of a search (the same as rechercher_solutions's, with the pins of a view)
// and the engine state into a self-contained input. Needs every input entry of every listed
// teacher: a missing one raises Erreur as the search does; so does a pin on a teacher or a
// level the search does not have.
EntreeExplication lire_entree_explication(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const std::vector<Fixation>& fixations = {});

// How much an explanation may try before it stops, with its note: no count starts once the whole
// answer has taken `duree`, and the search for pairs runs at most `comptages_paires` counts.
struct LimitesExplication {
    std::chrono::milliseconds duree{1500};
    std::size_t comptages_paires = 3000;
};

// Explains an empty search from its input alone, without touching the engine state. The single
// changes tried, each on one teacher (those that touch a cause first, should the work limit come
// before the others):
// - max: a maximum raised by one, and removed (a removed fixed count is left out when it gives
//   as many solutions as unticking "Fixe");
// - fixe: "Fixe" unticked;
// - hsa: the smallest HSA that gives solutions, and hp: the nearest HP above and below that
//   give solutions, both among the values that let a new sum of group hours in; a change that
//   breaks the global hours rule does not count;
// - nb_niveaux_max: one more level allowed, up to the global maximum;
// - niveau_souhait, blocs, fixation: the wished level, the split, a pin dropped.
// A change is kept when it gives at least one solution. Every count takes `limites` (Erreur
// beyond them). Meant for inputs whose search is empty: with solutions, the causes are
// meaningless.
Explication expliquer(const EntreeExplication& entree, const LimitesComptage& limites = {},
                      const LimitesExplication& travail = {});

// Both steps at once, over the current engine state, which it only reads.
Explication expliquer_absence_de_solution(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const std::vector<Fixation>& fixations = {});

}  // namespace moteur

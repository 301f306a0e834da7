#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/table_solutions.h"
#include "moteur/types.h"

// Why a search finds no solution, and which single changes of the user's constraints would give
// some. Everything is computed by the search's own means: each teacher's admissible assignments
// come from the code the search uses, and each change is counted again by the search's count.
namespace moteur {

// A number of solutions, of the type the search counts with.
using Compte = decltype(std::declval<ListeSolutions>().size());

// "12 solution(s)".
std::string texte_solutions(const Compte& nombre);

// A cause the user can act on: a teacher with no admissible assignment, a level that cannot be
// covered or must be exceeded, or, when neither, the combination itself.
struct Cause {
    std::string message;                    // a French sentence
    std::optional<std::string> enseignant;  // the teacher it names
    std::optional<std::string> niveau;      // the level it names
    friend bool operator==(const Cause&, const Cause&) = default;
};

enum class TypeAssouplissement { max, fixe, hsa, nb_niveaux_max, niveau_souhait, blocs };

// The name used by the command line's JSON: "max", "fixe", "hsa"...
const char* nom_type(TypeAssouplissement type);

// One change of one teacher's constraints.
struct Assouplissement {
    TypeAssouplissement type = TypeAssouplissement::max;
    std::string enseignant;
    std::string niveau;  // max and fixe: the level
    // max: the new maximum, nothing when it is removed (a fixed count follows the maximum: it
    // is raised with it, and removed with it); nb_niveaux_max: the new limit.
    std::optional<std::int64_t> entier;
    double hsa = 0.0;     // hsa: the new HSA
    std::string message;  // what to do, in French: "porter le maximum de Martin en 6e de 1 à 2"
    Compte nombre_solutions{};
};

struct Explication {
    std::vector<Cause> causes;
    // At most NB_ASSOUPLISSEMENTS_MAX, most solutions first (ties in the order they are tried:
    // teachers in list order; per teacher max, fixe, hsa, nb_niveaux_max, niveau_souhait, blocs;
    // levels in level order).
    std::vector<Assouplissement> assouplissements;
};

inline constexpr std::size_t NB_ASSOUPLISSEMENTS_MAX = 10;

// Explains an empty search with these inputs (the same as rechercher_solutions's), over the
// current engine state, which it only reads. The changes tried, one at a time:
// - max: a teacher's maximum on a level raised by one, or removed;
// - fixe: a fixed count made a maximum only;
// - hsa: one more hour of HSA (kept only when the hours rule, over the engine's levels and the
//   listed teachers' records, still holds);
// - nb_niveaux_max: one more level allowed, up to the engine's global maximum;
// - niveau_souhait: the wished level dropped;
// - blocs: the split into blocks dropped.
// A change is kept when it gives at least one solution.
//
// Needs every input entry of every listed teacher; a missing one raises Erreur as the search
// does. Meant for inputs whose search is empty: with solutions, the causes are meaningless.
// Each count works within `limites` (Annulation once they ask to stop).
Explication expliquer_absence_de_solution(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste = std::nullopt,
    const LimitesComptage& limites = {});

}  // namespace moteur

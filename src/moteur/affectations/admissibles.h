#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/affectations/generateur_affectations.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/types.h"

namespace moteur {

// One teacher's assignments as counts in level order.
using Affectations = std::vector<std::vector<std::int64_t>>;

// The teacher's admissible assignments that can take part in a solution, for the given possible
// totals: every filter of the generator, the wished level (a name that is not a level admits
// nothing), and no level beyond its groups to cover (such an assignment over-fills the level
// wherever it is tried). The search and the explanation of an empty search both take each
// teacher's assignments from here.
// The assignments kept count against `memoire` (Erreur beyond its limit); without it, against
// the default limit for this list alone.
Affectations affectations_admissibles(GenerateurAffectations& generateur,
                                      const std::vector<std::int64_t>& totaux,
                                      const NiveauxLus& niveaux,
                                      const std::optional<std::string>& souhait,
                                      MemoireAffectations& memoire);
Affectations affectations_admissibles(GenerateurAffectations& generateur,
                                      const std::vector<std::int64_t>& totaux,
                                      const NiveauxLus& niveaux,
                                      const std::optional<std::string>& souhait);

// Everything that decides one teacher's assignments, as the search reads it from the engine
// state and its inputs.
struct ParametresEnseignant {
    std::string nom;
    Service service;                            // nothing: the teacher has no record
    std::optional<std::vector<double>> blocs;   // nothing or empty: no split
    std::vector<ContrainteNiveau> contraintes;  // one per level, in level order
    std::optional<std::int64_t> nb_niveaux_max;
    std::optional<std::string> souhait;
};

// A teacher's parameters as the search reads them: the engine's record (service, blocks) and
// the inputs' entries. A missing entry raises Erreur with the missing name between single
// quotes, the teacher's constraints first.
ParametresEnseignant parametres_enseignant(const std::string& nom,
                                           const ContraintesUtilisateur& contraintes,
                                           const NiveauxSouhaites& souhaits,
                                           const NbNiveauxMax& limites,
                                           const std::vector<std::string>& niveaux);

// The teacher's admissible assignments, as above, from its parameters alone, within the
// default limits.
Affectations affectations_admissibles(const ParametresEnseignant& enseignant,
                                      const NiveauxLus& niveaux, std::int64_t limite_globale);

}  // namespace moteur

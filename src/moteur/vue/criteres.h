#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/departement/voeux.h"
#include "moteur/tables/vecteur_couts.h"
#include "moteur/types.h"

namespace moteur {

// The order of the view's solutions. Ties of a criterion keep the canonical order.
enum class Tri {
    canonique,   // ascending canonical key, as the search lists them
    niveaux,     // fewest levels per teacher, added over the teachers
    equilibre,   // overtime spread evenly: sum over teachers of e², e = hours - HP in tenths
    voeux,       // closest to the wishes: sum over wishes of |groups - wished groups|
    continuite,  // closest to a reference distribution: sum of |groups - reference groups|
};

// What the criteria weigh besides the distribution itself.
struct ParametresCriteres {
    Voeux voeux;
    // The distribution the criterion `continuite` measures against (last year's, an earlier
    // candidate); its teachers that are not in the department weigh nothing.
    std::optional<Solution> reference;
    friend bool operator==(const ParametresCriteres&, const ParametresCriteres&) = default;
};

// One teacher as the criteria see it, levels in the search's order.
struct ProfilEnseignant {
    std::pair<double, double> service{18.0, 0.0};  // HP, HSA
    std::vector<std::optional<std::int64_t>> voeux;
    // The teacher's groups in the reference; none when the reference does not name the
    // teacher (a level it does not give counts 0).
    std::optional<std::vector<std::int64_t>> reference;
};

ProfilEnseignant profil_enseignant(const std::string& nom, const std::vector<std::string>& niveaux,
                                   std::pair<double, double> service,
                                   const ParametresCriteres& parametres);

// The value of a sort criterion for one teacher's assignment (counts in level order), given the
// hours of one group per level.
std::int64_t cout_affectation(Tri tri, const std::vector<std::int64_t>& comptes,
                              const std::vector<double>& heures, const ProfilEnseignant& profil);

// The costs of an order of up to NB_CRITERES_MAX criteria, in that order.
VecteurCouts couts_affectation(const std::vector<Tri>& criteres,
                               const std::vector<std::int64_t>& comptes,
                               const std::vector<double>& heures, const ProfilEnseignant& profil);

// What `groupes` groups of level `niveau` (in the search's order) bring to the costs of an
// order: exactly their part for the criteria that weigh each level on its own (levels taught,
// wishes, continuity), 0 for the overtime, which weighs the hours of all levels together. The
// parts of an assignment's levels add up to at most couts_affectation.
VecteurCouts parts_niveau(const std::vector<Tri>& criteres, std::size_t niveau,
                          std::int64_t groupes, const ProfilEnseignant& profil);

// A wish that a distribution does not meet.
struct VoeuManque {
    std::string niveau;
    std::int64_t voulu = 0;
    std::int64_t obtenu = 0;
    friend bool operator==(const VoeuManque&, const VoeuManque&) = default;
};

// The teacher's wishes that its groups miss, in the order of the wishes (a level the groups do
// not hold counts 0).
std::vector<VoeuManque> voeux_manques(const AffectationEnseignant& groupes,
                                      const VoeuxEnseignant& voeux);

// Raises Erreur (French message naming it) when the reference names a level that is not among
// `niveaux`, or holds a negative number of groups.
void verifier_reference(const Solution& reference, const std::vector<std::string>& niveaux);

// The reference's teachers that are not among `enseignants`, in the reference's order: they
// weigh nothing, and a caller may want to say so.
std::vector<std::string> enseignants_hors_departement(const Solution& reference,
                                                      const std::vector<std::string>& enseignants);

}  // namespace moteur

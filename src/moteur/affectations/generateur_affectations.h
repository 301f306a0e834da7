#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/departement/niveaux_lus.h"
#include "moteur/types.h"

namespace moteur {

// A teacher's service (HP, HSA); nothing for a teacher without record, whom any hours fit.
using Service = std::optional<std::pair<double, double>>;

// The most work that generating the teachers' assignments may take before the search is
// refused (Erreur) rather than left to run for minutes or to exhaust memory. Only a
// hand-edited document with no hour bound on some level's count (0 h) or with very many
// levels comes near; the heaviest benchmark department takes a small fraction of each.
struct LimitesGeneration {
    std::int64_t etapes_totaux = 4'000'000;  // one teacher's possible totals
    std::int64_t etapes = 20'000'000;        // one teacher's walks, all totals together
    // The assignments kept by a search, every teacher's together: the search holds them all
    // at once, and the count copies them.
    std::uint64_t octets = std::uint64_t{256} << 20;
};

// The memory of the assignments a search keeps, against LimitesGeneration::octets.
class MemoireAffectations {
  public:
    explicit MemoireAffectations(std::uint64_t limite = LimitesGeneration{}.octets)
        : limite_(limite) {}

    // One more assignment of `nb_niveaux` counts; raises Erreur beyond the limit.
    void ajouter(std::size_t nb_niveaux);

  private:
    std::uint64_t limite_;
    std::uint64_t octets_ = 0;
};

// The teacher's constraint for each level of `niveaux`, in order. A teacher absent from
// `contraintes`, or a level absent from the teacher's constraints, raises Erreur with that
// name between single quotes.
std::vector<ContrainteNiveau> contraintes_par_niveau(const std::string& nom,
                                                     const ContraintesUtilisateur& contraintes,
                                                     const std::vector<std::string>& niveaux);

// The possible totals of groups of a teacher with a record: every total of a combination of
// counts (0 to each level's limit) whose hours fit the service, within 0.01 h of HP when HSA is
// 0. Ascending and distinct. Only combinations that can still fit the service are visited;
// beyond `etapes_max` steps the document is refused (Erreur).
std::vector<std::int64_t> totaux_possibles(
    const NiveauxLus& niveaux, std::pair<double, double> service,
    std::int64_t etapes_max = LimitesGeneration{}.etapes_totaux);

// The possible totals of groups: those of the service, or 4 and 5 without a record.
std::vector<std::int64_t> totaux_enseignant(
    const NiveauxLus& niveaux, const Service& service,
    std::int64_t etapes_max = LimitesGeneration{}.etapes_totaux);

// One teacher's admissible assignments, as counts in level order.
//
// The enumeration is the plain one (allowed levels, most hours first, vary slowest; counts
// upwards from 0; every filter applied to each combination), but it only enters partial
// combinations that can still reach the total asked for, the level limit and the service
// hours, so its work follows what it yields rather than the product of the ranges.
class GenerateurAffectations {
  public:
    using Visiteur = std::function<bool(const std::vector<std::int64_t>&)>;

    // `contraintes`: one per level of `niveaux`, in order. `blocs`: nothing or an empty list
    // when the teacher has no split. `nb_niveaux_max`: the teacher's own limit, if any.
    // `etapes_max`: the steps allowed to the walks of this generator.
    GenerateurAffectations(const NiveauxLus& niveaux, Service service,
                           std::optional<std::vector<double>> blocs,
                           std::vector<ContrainteNiveau> contraintes,
                           std::optional<std::int64_t> nb_niveaux_max,
                           std::int64_t nb_niveaux_max_global,
                           std::int64_t etapes_max = LimitesGeneration{}.etapes);

    // Caps each level's count (the search passes the groups to cover: no more can ever fit).
    void plafonner(std::vector<std::int64_t> plafonds) { plafonds_ = std::move(plafonds); }

    // Visits, in generation order, every admissible assignment with exactly `total` groups.
    // Stops as soon as the visitor returns false, and then returns false. Raises Erreur when
    // the walks of this generator, all totals together, take more than its steps allowed.
    bool parcourir(std::int64_t total, const Visiteur& visiteur) const;

    // Level indices in the order of an assignment's entries: the allowed levels, most hours
    // first (equal hours in level order), then the other levels in level order.
    const std::vector<std::size_t>& ordre_entrees() const { return ordre_entrees_; }

    // Whether the teacher has at least one allowed level.
    bool a_des_niveaux_autorises() const { return !autorises_.empty(); }

  private:
    class Parcours;

    std::vector<double> heures_;
    std::vector<std::int64_t> max_par_enseignant_;
    Service service_;
    std::optional<std::vector<double>> blocs_;
    std::vector<ContrainteNiveau> contraintes_;
    std::int64_t limite_niveaux_;
    std::vector<std::int64_t> plafonds_;
    std::vector<std::size_t> autorises_;
    std::vector<std::size_t> ordre_entrees_;
    std::int64_t etapes_max_;
    mutable std::int64_t etapes_ = 0;
};

}  // namespace moteur

#include "moteur/affectations/blocs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "moteur/departement/etat.h"

namespace moteur {

namespace {

constexpr double TOLERANCE_BLOC = 0.01;

// Shares out the groups, largest hours first, one subset per target in target order.
//
// Groups of equal hours are interchangeable: every subset of positions with the same number of
// groups of each value adds the same hours in the same order (positions run from the largest
// hours down), so the subsets are enumerated as counts per distinct value. The answer is the
// one the enumeration of positions would give, and the sums are the very same float additions.
class Partage {
  public:
    Partage(std::vector<double> valeurs, std::vector<double> cibles)
        : valeurs_(std::move(valeurs)), cibles_(std::move(cibles)) {}

    bool peut_partitionner(const std::vector<std::int64_t>& restants, std::size_t cible) {
        const bool aucun_reste =
            std::all_of(restants.begin(), restants.end(), [](std::int64_t n) { return n == 0; });
        if (cible == cibles_.size()) return aucun_reste;
        if (aucun_reste) return false;
        // The last target can only take every remaining group: nothing may be left over.
        if (cible + 1 == cibles_.size())
            return std::fabs(somme(restants) - cibles_[cible]) < TOLERANCE_BLOC;
        const auto cle = std::make_pair(restants, cible);
        if (auto it = memo_.find(cle); it != memo_.end()) return it->second;
        std::vector<std::int64_t> pris(valeurs_.size(), 0);
        const bool resultat = essayer(0, 0.0, false, pris, restants, cible);
        memo_.emplace(cle, resultat);
        return resultat;
    }

  private:
    // Sum of the given groups, added one by one from the largest hours down.
    double somme(const std::vector<std::int64_t>& nombres) const {
        double total = 0.0;
        for (std::size_t v = 0; v < valeurs_.size(); ++v)
            for (std::int64_t k = 0; k < nombres[v]; ++k) total += valeurs_[v];
        return total;
    }

    // Chooses how many groups of each value (from index v on) go to the current target.
    bool essayer(std::size_t v, double partiel, bool non_vide, std::vector<std::int64_t>& pris,
                 const std::vector<std::int64_t>& restants, std::size_t cible) {
        if (v == valeurs_.size()) {
            if (!non_vide || std::fabs(partiel - cibles_[cible]) >= TOLERANCE_BLOC) return false;
            std::vector<std::int64_t> reste(restants);
            for (std::size_t i = 0; i < reste.size(); ++i) reste[i] -= pris[i];
            return peut_partitionner(reste, cible + 1);
        }
        double somme_partielle = partiel;
        for (std::int64_t k = 0; k <= restants[v]; ++k) {
            if (k > 0) somme_partielle += valeurs_[v];
            pris[v] = k;
            if (essayer(v + 1, somme_partielle, non_vide || k > 0, pris, restants, cible)) {
                pris[v] = 0;
                return true;
            }
        }
        pris[v] = 0;
        return false;
    }

    std::vector<double> valeurs_;  // distinct hours, largest first
    std::vector<double> cibles_;
    std::map<std::pair<std::vector<std::int64_t>, std::size_t>, bool> memo_;
};

}  // namespace

bool blocs_compatibles(const std::vector<GroupesNiveau>& groupes,
                       const std::vector<double>& blocs) {
    double total_groupes = 0.0;
    std::int64_t nb_groupes = 0;
    for (const auto& g : groupes) {
        if (g.nombre <= 0) continue;
        nb_groupes += g.nombre;
        for (std::int64_t k = 0; k < g.nombre; ++k) total_groupes += g.heures;
    }
    double total_blocs = 0.0;
    for (double b : blocs) total_blocs += b;
    if (nb_groupes == 0) return total_blocs == 0.0;

    // The groups may exceed the blocks by exactly 0, 1 or 2 hours, and by nothing else.
    if (!(total_groupes == total_blocs || total_groupes == total_blocs + 1.0 ||
          total_groupes == total_blocs + 2.0))
        return false;
    if (nb_groupes <= 2) return total_groupes == total_blocs;

    std::vector<double> cibles(blocs);
    if (total_groupes > total_blocs) {
        // The excess is spread evenly over the blocks.
        for (double& cible : cibles)
            cible += (total_groupes - total_blocs) / static_cast<double>(blocs.size());
    }

    // Distinct hours, largest first, with how many groups have them.
    std::vector<std::pair<double, std::int64_t>> par_valeur;
    for (const auto& g : groupes) {
        if (g.nombre <= 0) continue;
        auto it = std::find_if(par_valeur.begin(), par_valeur.end(),
                               [&](const auto& p) { return p.first == g.heures; });
        if (it == par_valeur.end())
            par_valeur.emplace_back(g.heures, g.nombre);
        else
            it->second += g.nombre;
    }
    std::sort(par_valeur.begin(), par_valeur.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<double> valeurs;
    std::vector<std::int64_t> nombres;
    for (const auto& [valeur, nombre] : par_valeur) {
        valeurs.push_back(valeur);
        nombres.push_back(nombre);
    }
    Partage partage(std::move(valeurs), std::move(cibles));
    return partage.peut_partitionner(nombres, 0);
}

bool verifier_contrainte_blocs_rapide(const AffectationEnseignant& d,
                                      const std::optional<std::vector<double>>& contrainte_blocs) {
    if (!contrainte_blocs) return true;
    std::vector<GroupesNiveau> groupes;
    for (const auto& [niveau, nombre] : d)
        if (nombre > 0) groupes.push_back({horaire_volume(niveau), nombre});
    return blocs_compatibles(groupes, *contrainte_blocs);
}

}  // namespace moteur

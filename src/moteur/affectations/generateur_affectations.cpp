#include "moteur/affectations/generateur_affectations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "moteur/affectations/blocs.h"
#include "moteur/departement/calcul.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

namespace {

// Sums of bounds may exceed 64 bits when a hand-edited document holds huge limits.
__extension__ using Grand = __int128;

constexpr double TOLERANCE_SERVICE = 0.01;

[[noreturn]] void refuser_totaux(const NiveauxLus& niveaux, std::size_t i) {
    throw Erreur("Trop de combinaisons de groupes à examiner pour un enseignant : le niveau " +
                 entre_guillemets(niveaux.noms[i]) + " (" + nombres::decimal(niveaux.heures[i]) +
                 " h par groupe) admet jusqu'à " + nombres::entier(niveaux.max_par_enseignant[i]) +
                 " groupes par enseignant. Corrigez les heures ou le maximum par enseignant des "
                 "niveaux.");
}

}  // namespace

std::vector<ContrainteNiveau> contraintes_par_niveau(const std::string& nom,
                                                     const ContraintesUtilisateur& contraintes,
                                                     const std::vector<std::string>& niveaux) {
    const ContraintesEnseignant* du_professeur = contraintes.chercher(nom);
    if (!du_professeur) throw Erreur(entre_guillemets(nom));
    std::vector<ContrainteNiveau> resultat;
    for (const auto& niveau : niveaux) {
        const ContrainteNiveau* contrainte = du_professeur->chercher(niveau);
        if (!contrainte) throw Erreur(entre_guillemets(niveau));
        resultat.push_back(*contrainte);
    }
    return resultat;
}

void MemoireAffectations::ajouter(std::size_t nb_niveaux) {
    constexpr std::uint64_t MIO = std::uint64_t{1} << 20;
    // The vector itself, its slot in the list (which may hold twice as many while it grows)
    // and its block of counts with the allocator's own header, in 16-byte steps.
    constexpr std::uint64_t ENTETE = 2 * sizeof(std::vector<std::int64_t>) + 16;
    octets_ += ENTETE + (nb_niveaux * sizeof(std::int64_t) + 15) / 16 * 16;
    if (octets_ > limite_)
        throw Erreur(
            "Trop de répartitions possibles à garder en mémoire pour les enseignants "
            "(plus de " +
            nombres::entier(static_cast<std::int64_t>((limite_ + MIO - 1) / MIO)) +
            " Mo) : corrigez les heures ou le maximum par enseignant des niveaux, ou "
            "ajoutez des contraintes.");
}

// The built-in levels take about 200 steps; only a hand-edited level with no hour bound on its
// count (0 h or negative hours) and a huge per-teacher maximum comes near the limit, and its
// totals would be countless anyway.
std::vector<std::int64_t> totaux_enseignant(const NiveauxLus& niveaux, const Service& service,
                                            std::int64_t etapes_max) {
    return service ? totaux_possibles(niveaux, *service, etapes_max)
                   : std::vector<std::int64_t>{4, 5};
}

std::vector<std::int64_t> totaux_possibles(const NiveauxLus& niveaux,
                                           std::pair<double, double> service,
                                           std::int64_t etapes_max) {
    const double base = service.first, sup = service.second;
    const double haut = base + sup;
    // A partial sum of non-negative terms only grows (float addition and multiplication by a
    // non-negative count are monotone), so once it is out of reach above, so is every sum that
    // extends it, and so are the larger counts of the same level.
    const bool elagage = niveaux.heures_positives;
    auto trop_haut = [&](double heures) {
        return sup == 0.0 ? heures - base >= TOLERANCE_SERVICE : heures > haut;
    };

    // Partial hours (summed over the levels in order, as the plain product does) -> the group
    // counts that reach them. Combinations with the same partial hours finish alike.
    std::map<double, std::set<std::int64_t>> etats{{0.0, {0}}};
    std::int64_t etapes = 0;
    for (std::size_t i = 0; i < niveaux.taille(); ++i) {
        std::map<double, std::set<std::int64_t>> suivants;
        for (const auto& [heures, comptes] : etats) {
            for (std::int64_t c = 0; c <= niveaux.max_par_enseignant[i]; ++c) {
                const double somme = heures + niveaux.heures[i] * static_cast<double>(c);
                if (elagage && trop_haut(somme)) break;
                etapes += 1 + static_cast<std::int64_t>(comptes.size());
                if (etapes > etapes_max) refuser_totaux(niveaux, i);
                auto& cible = suivants[somme];
                for (std::int64_t n : comptes) cible.insert(n + c);
            }
        }
        etats = std::move(suivants);
    }
    std::set<std::int64_t> totaux;
    for (const auto& [heures, comptes] : etats) {
        const bool compte = sup == 0.0 ? std::fabs(heures - base) < TOLERANCE_SERVICE
                                       : base <= heures && heures <= haut;
        if (compte) totaux.insert(comptes.begin(), comptes.end());
    }
    return {totaux.begin(), totaux.end()};
}

GenerateurAffectations::GenerateurAffectations(const NiveauxLus& niveaux, Service service,
                                               std::optional<std::vector<double>> blocs,
                                               std::vector<ContrainteNiveau> contraintes,
                                               std::optional<std::int64_t> nb_niveaux_max,
                                               std::int64_t nb_niveaux_max_global,
                                               std::int64_t etapes_max)
    : heures_(niveaux.heures),
      max_par_enseignant_(niveaux.max_par_enseignant),
      service_(service),
      blocs_(blocs && !blocs->empty() ? std::move(blocs) : std::nullopt),
      contraintes_(std::move(contraintes)),
      limite_niveaux_(nb_niveaux_max ? std::min(*nb_niveaux_max, nb_niveaux_max_global)
                                     : nb_niveaux_max_global),
      etapes_max_(etapes_max) {
    for (std::size_t n = 0; n < contraintes_.size(); ++n) {
        const auto& max = contraintes_[n].max;
        if (!max || *max > 0) autorises_.push_back(n);
    }
    std::stable_sort(autorises_.begin(), autorises_.end(),
                     [&](std::size_t a, std::size_t b) { return heures_[a] > heures_[b]; });
    ordre_entrees_ = autorises_;
    for (std::size_t n = 0; n < contraintes_.size(); ++n)
        if (std::find(autorises_.begin(), autorises_.end(), n) == autorises_.end())
            ordre_entrees_.push_back(n);
}

// One enumeration for one total: the bounds, the counts chosen so far and the depth-first walk.
class GenerateurAffectations::Parcours {
  public:
    Parcours(const GenerateurAffectations& g, std::int64_t total, const Visiteur& visiteur)
        : g_(g), total_(total), visiteur_(visiteur), comptes_(g.heures_.size(), 0) {}

    bool lancer() {
        const auto& autorises = g_.autorises_;
        const std::size_t m = autorises.size();
        if (m == 0) return true;
        if (g_.limite_niveaux_ < 0) return true;  // even the empty assignment uses 0 levels

        // Bounds of each allowed level: its limit, the user's maximum, the total asked for, and
        // the search's cap. An empty range leaves no combination at all.
        Grand somme_bornes = 0;
        min_.assign(m, 0);
        max_.assign(m, 0);
        position_.assign(g_.heures_.size(), m);
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t n = autorises[i];
            position_[n] = i;
            std::int64_t borne = std::min(g_.max_par_enseignant_[n], total_);
            if (g_.contraintes_[n].max) borne = std::min(borne, *g_.contraintes_[n].max);
            if (!g_.plafonds_.empty()) borne = std::min(borne, g_.plafonds_[n]);
            if (borne < 0) return true;
            max_[i] = borne;
            somme_bornes += borne;
        }
        if (somme_bornes < total_) return true;

        // Exact counts: a level left out holds 0; an allowed level holds only that count.
        for (std::size_t n = 0; n < g_.contraintes_.size(); ++n) {
            const auto& exact = g_.contraintes_[n].exact;
            if (!exact) continue;
            const std::size_t i = position_[n];
            if (i == m) {
                if (*exact != 0) return true;
                continue;
            }
            if (*exact < 0 || *exact > max_[i]) return true;
            min_[i] = max_[i] = *exact;
        }

        reste_min_.assign(m + 1, 0);
        reste_max_.assign(m + 1, 0);
        for (std::size_t i = m; i-- > 0;) {
            reste_min_[i] = reste_min_[i + 1] + min_[i];
            reste_max_[i] = reste_max_[i + 1] + max_[i];
        }

        elagage_heures_ = g_.service_ && std::all_of(g_.heures_.begin(), g_.heures_.end(),
                                                     [](double h) { return h >= 0.0; });
        if (elagage_heures_) {
            base_ = g_.service_->first;
            haut_ = g_.service_->second == 0.0 ? base_ : base_ + g_.service_->second;
        }
        return explorer(0, 0, 0);
    }

  private:
    // Whether positions from `debut` on can still give exactly `besoin` groups with at most
    // `niveaux_libres` more levels in use (a necessary condition).
    bool atteignable(std::size_t debut, Grand besoin, std::int64_t niveaux_libres) const {
        if (besoin < reste_min_[debut] || besoin > reste_max_[debut]) return false;
        std::vector<std::int64_t> maxima;
        std::int64_t imposes = 0;
        for (std::size_t i = debut; i < max_.size(); ++i) {
            if (max_[i] > 0) maxima.push_back(max_[i]);
            if (min_[i] > 0) ++imposes;
        }
        if (imposes > niveaux_libres) return false;
        if (static_cast<Grand>(maxima.size()) <= niveaux_libres) return true;
        const auto k = static_cast<std::size_t>(niveaux_libres);
        std::partial_sort(maxima.begin(), maxima.begin() + static_cast<std::ptrdiff_t>(k),
                          maxima.end(), std::greater<>());
        Grand meilleur = 0;
        for (std::size_t i = 0; i < k; ++i) meilleur += maxima[i];
        return besoin <= meilleur;
    }

    // Hours of the assignment, summed over the levels in order, with the undecided levels at
    // their smallest (or largest) possible count: bounds on the final hours, since each term
    // and each addition is monotone.
    double heures_bornees(std::size_t decides, bool au_plus, Grand besoin) const {
        double total = 0.0;
        for (std::size_t n = 0; n < comptes_.size(); ++n) {
            std::int64_t c = comptes_[n];
            const std::size_t i = position_[n];
            if (i != max_.size() && i >= decides) {
                if (au_plus)
                    c = static_cast<std::int64_t>(std::min<Grand>(max_[i], besoin));
                else
                    c = min_[i];
            }
            total += g_.heures_[n] * static_cast<double>(c);
        }
        return total;
    }

    bool explorer(std::size_t i, Grand somme, std::int64_t utilises) {
        if (i == max_.size()) return somme == total_ ? feuille() : true;
        const std::size_t n = g_.autorises_[i];
        const Grand bas = std::max<Grand>(min_[i], total_ - somme - reste_max_[i + 1]);
        const Grand haut = std::min<Grand>(max_[i], total_ - somme - reste_min_[i + 1]);
        bool continuer = true;
        for (Grand c = bas; c <= haut && continuer; ++c) {
            if (++g_.etapes_ > g_.etapes_max_)
                throw Erreur(
                    "Trop de répartitions à examiner pour un enseignant : corrigez les heures ou "
                    "le maximum par enseignant des niveaux, ou ajoutez des contraintes.");
            const std::int64_t en_usage = utilises + (c > 0 ? 1 : 0);
            if (en_usage > g_.limite_niveaux_) break;  // and so for every larger count
            const Grand besoin = total_ - somme - c;
            if (!atteignable(i + 1, besoin, g_.limite_niveaux_ - en_usage)) continue;
            comptes_[n] = static_cast<std::int64_t>(c);
            if (elagage_heures_) {
                if (heures_bornees(i + 1, false, besoin) > haut_) break;
                if (heures_bornees(i + 1, true, besoin) < base_) continue;
            }
            continuer = explorer(i + 1, somme + c, en_usage);
        }
        comptes_[n] = 0;
        return continuer;
    }

    // Every filter, in order, on a complete combination of `total_` groups.
    bool feuille() {
        // Exact counts hold by construction.
        if (g_.service_) {
            double heures = 0.0;
            for (std::size_t n = 0; n < comptes_.size(); ++n)
                heures += g_.heures_[n] * static_cast<double>(comptes_[n]);
            if (!horaire_respecte(*g_.service_, heures)) return true;
        }
        const auto en_usage =
            std::count_if(comptes_.begin(), comptes_.end(), [](std::int64_t c) { return c > 0; });
        if (en_usage > g_.limite_niveaux_) return true;
        if (g_.blocs_) {
            std::vector<GroupesNiveau> groupes;
            for (std::size_t n : g_.ordre_entrees_)
                if (comptes_[n] > 0) groupes.push_back({g_.heures_[n], comptes_[n]});
            if (!blocs_compatibles(groupes, *g_.blocs_)) return true;
        }
        return visiteur_(comptes_);
    }

    const GenerateurAffectations& g_;
    const std::int64_t total_;
    const Visiteur& visiteur_;
    std::vector<std::int64_t> comptes_;         // per level, in level order
    std::vector<std::int64_t> min_, max_;       // per allowed position
    std::vector<Grand> reste_min_, reste_max_;  // sums over positions from i on
    std::vector<std::size_t> position_;         // level -> allowed position (m when left out)
    bool elagage_heures_ = false;
    double base_ = 0.0, haut_ = 0.0;
};

bool GenerateurAffectations::parcourir(std::int64_t total, const Visiteur& visiteur) const {
    Parcours parcours(*this, total, visiteur);
    return parcours.lancer();
}

}  // namespace moteur

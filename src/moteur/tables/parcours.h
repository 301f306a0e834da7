#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "moteur/tables/espace.h"
#include "moteur/tables/poids_normaux.h"
#include "moteur/tables/travail_comptage.h"

// When the count tables would take too long, the solutions are found one after another by a
// depth-first search over the teachers in canonical order, with the same bounds as the tables
// and a memory of the states found to lead nowhere (in canonical form: a dead state is dead
// under every permutation of its classes). Their number is then estimated by random descents.
namespace moteur::tables {

template <typename Ops>
class Parcours {
  public:
    using Cle = typename Ops::Cle;

    explicit Parcours(const Espace<Ops>& espace)
        : espace_(espace), morts_(espace.nb_enseignants() + 1) {
        const std::size_t k = espace.nb_enseignants();
        choix_.assign(k, 0);
        restes_.assign(k + 1, espace.depart());
        trouve_.assign(k + 1, false);
    }

    // The choices of the next solution in canonical order (one assignment index per teacher),
    // or false when there is none. Raises Erreur beyond the limits of `travail`.
    bool suivante(Travail& travail) {
        const std::size_t k = espace_.nb_enseignants();
        if (fini_) return false;
        if (!commence_) {
            commence_ = true;
            if (!espace_.contient(0, restes_[0])) return terminer();
            profondeur_ = 0;
            if (k == 0) return true;  // one empty solution, the remainder being empty
            choix_[0] = 0;
        } else {
            if (k == 0) return terminer();
            profondeur_ = k - 1;
            ++choix_[profondeur_];
        }
        while (true) {
            const std::size_t j = profondeur_;
            std::uint64_t etapes = 0;
            const std::size_t a = enfant_vivant(j, choix_[j], etapes);
            travail.etapes(etapes + 1);
            if (a < espace_.nb_affectations(j)) {
                choix_[j] = a;
                restes_[j + 1] = espace_.ops().moins(restes_[j], espace_.code(j, a));
                if (j + 1 == k) {
                    for (std::size_t i = 0; i <= k; ++i) trouve_[i] = true;
                    return true;
                }
                trouve_[j + 1] = false;
                profondeur_ = j + 1;
                choix_[j + 1] = 0;
                continue;
            }
            // Every choice of teacher j is tried: the state it had leads nowhere unless a
            // solution was found below it.
            if (j == 0) return terminer();
            if (!trouve_[j]) noter_mort(j, restes_[j], travail);
            profondeur_ = j - 1;
            ++choix_[j - 1];
        }
    }

    const std::vector<std::size_t>& choix() const { return choix_; }

    // A solution drawn at random: each teacher in turn takes one of its live choices (those
    // that fit, leave the teachers after it a remainder within their bounds and are not known
    // to lead nowhere), drawn evenly. Its choices, or none when the descent reaches a state
    // without any: that state leads nowhere, and is kept as such. Raises Erreur beyond the
    // limits of `travail`.
    std::optional<std::vector<std::size_t>> au_hasard(std::mt19937_64& alea, Travail& travail) {
        const std::size_t k = espace_.nb_enseignants();
        if (!espace_.contient(0, espace_.depart())) return std::nullopt;
        std::vector<std::size_t> choix(k);
        Cle reste = espace_.depart();
        std::vector<std::pair<std::size_t, Cle>> vivants;
        for (std::size_t j = 0; j < k; ++j) {
            vivants.clear();
            travail.etapes(
                espace_.pour_chaque_enfant(j, reste, [&](std::size_t a, const Cle& enfant) {
                    if (!connu_mort(j + 1, espace_.canonique(j + 1, enfant)))
                        vivants.emplace_back(a, enfant);
                }));
            if (vivants.empty()) {
                if (j > 0) noter_mort(j, reste, travail);
                return std::nullopt;
            }
            const auto& [a, enfant] = vivants[alea() % vivants.size()];
            choix[j] = a;
            reste = enfant;
        }
        return choix;
    }

    // Knuth's estimate of the number of solutions: the mean, over random descents that each
    // teacher takes through one of its live choices, of the product of the inverse
    // probabilities of the choices drawn. A choice is drawn in proportion to the normal density
    // of what it leaves (see PoidsNormaux), mixed with a sixteenth of even draws so that no
    // live choice is left out: each descent is an exact count when the densities are in
    // proportion to the solutions below, and the mean is an unbiased estimate. Stops after
    // `descentes` descents or `etapes_max` steps. Reproducible: the draws are seeded.
    double estimer(std::size_t descentes, std::uint64_t etapes_max) {
        const std::size_t k = espace_.nb_enseignants();
        const PoidsNormaux<Ops> poids(espace_);
        std::vector<double> probabilites;
        std::mt19937_64 alea(0x486f72616c6973ull);
        double somme = 0;
        std::size_t faites = 0;
        std::uint64_t etapes = 0;
        // The live children of a state, in canonical form (their solutions depend on nothing
        // else), with the number of choices that lead to each.
        Vivants vivants;
        for (; faites < descentes && (faites < 16 || etapes < etapes_max); ++faites) {
            if (!espace_.contient(0, espace_.depart())) break;
            Cle reste = espace_.canonique(0, espace_.depart());
            double produit = 1;
            for (std::size_t j = 0; j < k; ++j) {
                vivants.clear();
                std::uint64_t total = 0;
                etapes += espace_.pour_chaque_enfant_groupe(
                    j, reste, [&](std::size_t, const Cle& enfant, std::uint64_t m) {
                        const Cle c = espace_.canonique(j + 1, enfant);
                        if (connu_mort(j + 1, c)) return;
                        vivants.emplace_back(c, m);
                        total += m;
                    });
                if (total == 0) {
                    produit = 0;
                    break;
                }
                const Tirage tirage = tirer(j, vivants, total, poids, alea, probabilites);
                produit *= tirage.facteur;
                reste = vivants[tirage.indice].first;
            }
            somme += produit;
        }
        return faites == 0 ? 0.0 : somme / static_cast<double>(faites);
    }

  private:
    using Vivants = std::vector<std::pair<Cle, std::uint64_t>>;

    // A live child drawn: its index, and its number of choices over its probability.
    struct Tirage {
        std::size_t indice;
        double facteur;
    };
    // One of the live children of a state of layer j drawn: evenly, or by the densities when
    // there are.
    Tirage tirer(std::size_t j, const Vivants& vivants, std::uint64_t total,
                 const PoidsNormaux<Ops>& poids, std::mt19937_64& alea,
                 std::vector<double>& probabilites) const {
        constexpr double PART_UNIFORME = 1.0 / 16;
        std::size_t i = 0;
        if (!poids.actifs()) {
            std::uint64_t tirage = alea() % total;
            while (tirage >= vivants[i].second) tirage -= vivants[i++].second;
            return {i, static_cast<double>(total)};
        }
        // Densities relative to the largest, so that none overflows.
        probabilites.clear();
        double plus_haut = -std::numeric_limits<double>::infinity();
        for (const auto& vivant : vivants) {
            probabilites.push_back(poids.log_poids(j + 1, vivant.first));
            plus_haut = std::max(plus_haut, probabilites.back());
        }
        double somme = 0;
        for (std::size_t v = 0; v < vivants.size(); ++v) {
            probabilites[v] =
                static_cast<double>(vivants[v].second) * std::exp(probabilites[v] - plus_haut);
            somme += probabilites[v];
        }
        for (std::size_t v = 0; v < vivants.size(); ++v)
            probabilites[v] =
                (1 - PART_UNIFORME) * probabilites[v] / somme +
                PART_UNIFORME * static_cast<double>(vivants[v].second) / static_cast<double>(total);
        double tirage = std::uniform_real_distribution<double>(0, 1)(alea);
        while (i + 1 < vivants.size() && tirage >= probabilites[i]) tirage -= probabilites[i++];
        return {i, static_cast<double>(vivants[i].second) / probabilites[i]};
    }

    bool terminer() {
        fini_ = true;
        return false;
    }

    // The first choice of teacher j from `a` on whose remainder the teachers after j may take
    // and that is not known to lead nowhere; nb_affectations(j) when there is none.
    std::size_t enfant_vivant(std::size_t j, std::size_t a, std::uint64_t& etapes) const {
        const Cle& reste = restes_[j];
        const std::size_t m = espace_.nb_affectations(j);
        for (a = espace_.suivant_tenant(j, reste, a); a < m;
             a = espace_.suivant_tenant(j, reste, a + 1)) {
            ++etapes;
            const Cle enfant = espace_.ops().moins(reste, espace_.code(j, a));
            if (!espace_.contient(j + 1, enfant)) continue;
            if (connu_mort(j + 1, espace_.canonique(j + 1, enfant))) continue;
            return a;
        }
        return m;
    }

    // Whether the state of canonical form `forme` in layer j is known to lead nowhere (the
    // last layer's one state is the solution itself).
    bool connu_mort(std::size_t j, const Cle& forme) const {
        return j < espace_.nb_enseignants() && morts_[j].contient(forme);
    }
    // Keeps remainder `reste` of layer j as leading nowhere.
    void noter_mort(std::size_t j, const Cle& reste, Travail& travail) {
        morts_[j].inserer(espace_.canonique(j, reste));
        travail.memoire(octets_morts());
    }

    std::uint64_t octets_morts() const {
        std::uint64_t octets = 0;
        for (const auto& m : morts_) octets += m.octets();
        return octets;
    }

    const Espace<Ops>& espace_;
    std::vector<typename Ops::Ensemble> morts_;  // per depth, the dead states
    std::vector<std::size_t> choix_;
    std::vector<Cle> restes_;
    std::vector<bool> trouve_;  // a solution was found below the state of each depth
    std::size_t profondeur_ = 0;
    bool commence_ = false, fini_ = false;
};

}  // namespace moteur::tables

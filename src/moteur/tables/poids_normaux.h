#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "moteur/tables/espace.h"

// The ways the teachers from layer j on cover a remainder are close to a normal density: each
// teacher takes one of its assignments, and the sum of many of them spreads around the sum of
// their mean assignments, with the sum of their covariances (the local central limit theorem).
// The estimate's random descents draw each child in proportion to that density: a child then
// comes up about as often as its share of the solutions, which keeps the estimate unbiased and
// far less scattered than even draws (c60_libre: within 1 % instead of 40 times too low).
namespace moteur::tables {

template <typename Ops>
class PoidsNormaux {
  public:
    explicit PoidsNormaux(const Espace<Ops>& espace) : espace_(espace), l_(espace.nb_niveaux()) {
        const std::size_t k = espace.nb_enseignants();
        double travail = static_cast<double>(k + 1) * static_cast<double>(l_ * l_ * l_);
        for (std::size_t j = 0; j < k; ++j)
            travail +=
                static_cast<double>(espace.nb_affectations(j)) * static_cast<double>(l_ * l_);
        if (l_ == 0 || travail > TRAVAIL_MAX) return;
        moyennes_.assign(k + 1, std::vector<double>(l_, 0.0));
        precisions_.resize(k + 1);
        std::vector<double> covariance(l_ * l_, 0.0), v(l_);
        precisions_[k] = inverse(covariance);
        for (std::size_t j = k; j-- > 0;) {
            const std::size_t n = espace.nb_affectations(j);
            moyennes_[j] = moyennes_[j + 1];
            if (n == 0) {  // no solution goes through this teacher: any weight will do
                precisions_[j] = precisions_[j + 1];
                continue;
            }
            std::vector<double> somme(l_, 0.0), carres(l_ * l_, 0.0);
            for (std::size_t a = 0; a < n; ++a) {
                valeurs(espace.code(j, a), v);
                for (std::size_t x = 0; x < l_; ++x) {
                    somme[x] += v[x];
                    for (std::size_t y = 0; y < l_; ++y) carres[x * l_ + y] += v[x] * v[y];
                }
            }
            const double nd = static_cast<double>(n);
            for (std::size_t x = 0; x < l_; ++x) {
                moyennes_[j][x] += somme[x] / nd;
                for (std::size_t y = 0; y < l_; ++y)
                    covariance[x * l_ + y] +=
                        carres[x * l_ + y] / nd - somme[x] * somme[y] / nd / nd;
            }
            precisions_[j] = inverse(covariance);
        }
    }

    // False when the document is too large for the densities to be worth their work: the
    // draws are then even.
    bool actifs() const { return !precisions_.empty(); }

    // The log of the density of remainder `c` before teacher j, up to a constant of the layer.
    double log_poids(std::size_t j, const typename Ops::Cle& c) const {
        std::vector<double>& d = ecart_;
        valeurs(c, d);
        for (std::size_t x = 0; x < l_; ++x) d[x] -= moyennes_[j][x];
        const std::vector<double>& p = precisions_[j];
        double q = 0;
        for (std::size_t x = 0; x < l_; ++x) {
            double ligne = 0;
            for (std::size_t y = 0; y < l_; ++y) ligne += p[x * l_ + y] * d[y];
            q += d[x] * ligne;
        }
        return -0.5 * q;
    }

  private:
    // Beyond it (about a tenth of a second of arithmetic), the draws stay even.
    static constexpr double TRAVAIL_MAX = 5e7;
    // Added to every variance: counts are integers, and a level that no teacher after j can
    // take any more has no variance at all.
    static constexpr double VARIANCE_MIN = 0.25;

    void valeurs(const typename Ops::Cle& c, std::vector<double>& v) const {
        v.resize(l_);
        for (std::size_t x = 0; x < l_; ++x) v[x] = static_cast<double>(espace_.ops().valeur(c, x));
    }

    // (covariance + VARIANCE_MIN I)^-1, by Gauss-Jordan with partial pivoting: the matrix is
    // symmetric positive definite.
    std::vector<double> inverse(std::vector<double> a) const {
        const std::size_t n = l_;
        std::vector<double> inv(n * n, 0.0);
        for (std::size_t x = 0; x < n; ++x) {
            a[x * n + x] += VARIANCE_MIN;
            inv[x * n + x] = 1;
        }
        for (std::size_t c = 0; c < n; ++c) {
            std::size_t pivot = c;
            for (std::size_t r = c + 1; r < n; ++r)
                if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
            for (std::size_t y = 0; y < n; ++y) {
                std::swap(a[c * n + y], a[pivot * n + y]);
                std::swap(inv[c * n + y], inv[pivot * n + y]);
            }
            const double diagonale = a[c * n + c];
            for (std::size_t y = 0; y < n; ++y) {
                a[c * n + y] /= diagonale;
                inv[c * n + y] /= diagonale;
            }
            for (std::size_t r = 0; r < n; ++r) {
                const double f = a[r * n + c];
                if (r == c || f == 0) continue;
                for (std::size_t y = 0; y < n; ++y) {
                    a[r * n + y] -= f * a[c * n + y];
                    inv[r * n + y] -= f * inv[c * n + y];
                }
            }
        }
        return inv;
    }

    const Espace<Ops>& espace_;
    std::size_t l_;
    std::vector<std::vector<double>> moyennes_;    // per layer, the sum of the mean assignments
    std::vector<std::vector<double>> precisions_;  // per layer, the inverse covariance
    mutable std::vector<double> ecart_;
};

}  // namespace moteur::tables

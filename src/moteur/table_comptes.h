#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "moteur/grandes_pages.h"

namespace moteur {

// splitmix64's finaliser: neighbouring states spread over a hash table.
inline std::uint64_t melanger(std::uint64_t cle) {
    cle ^= cle >> 30;
    cle *= 0xbf58476d1ce4e5b9ull;
    cle ^= cle >> 27;
    cle *= 0x94d049bb133111ebull;
    cle ^= cle >> 31;
    return cle;
}

// Values by state packed into one integer below 2^63 (the count of each state while a table is
// gathered, a walk's memory): open addressing with linear probing, kept at most half full.
// Each key sits beside its value, so that a look-up costs one cache miss, not two.
template <typename V>
class CarteEntiere {
  public:
    CarteEntiere() { reserver(16); }

    V* chercher(std::uint64_t cle) {
        for (std::size_t i = static_cast<std::size_t>(melanger(cle)) & masque_;;
             i = (i + 1) & masque_) {
            if (cases_[i].cle == cle) return &cases_[i].valeur;
            if (cases_[i].cle == VIDE) return nullptr;
        }
    }
    // The value under `cle`, added as V{} when absent (then `nouveau` is set).
    V& case_de(std::uint64_t cle, bool& nouveau) {
        if ((taille_ + 1) * 2 > cases_.size()) reserver(cases_.size() * 2);
        std::size_t i = static_cast<std::size_t>(melanger(cle)) & masque_;
        while (cases_[i].cle != cle && cases_[i].cle != VIDE) i = (i + 1) & masque_;
        nouveau = cases_[i].cle == VIDE;
        if (nouveau) {
            cases_[i].cle = cle;
            cases_[i].valeur = V{};
            ++taille_;
        }
        return cases_[i].valeur;
    }
    V& case_de(std::uint64_t cle) {
        bool nouveau = false;
        return case_de(cle, nouveau);
    }
    template <typename F>
    void pour_chaque(F&& f) {
        for (Case& c : cases_)
            if (c.cle != VIDE) f(c.cle, c.valeur);
    }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (const Case& c : cases_)
            if (c.cle != VIDE) f(c.cle, c.valeur);
    }
    std::size_t size() const { return taille_; }

  private:
    static constexpr std::uint64_t VIDE = std::numeric_limits<std::uint64_t>::max();

    struct Case {
        std::uint64_t cle = VIDE;
        V valeur{};
    };

    void reserver(std::size_t places) {
        std::vector<Case> anciennes = std::move(cases_);
        cases_.clear();
        cases_.resize(places);
        masque_ = places - 1;
        taille_ = 0;
        bool nouveau = false;
        for (Case& c : anciennes)
            if (c.cle != VIDE) case_de(c.cle, nouveau) = std::move(c.valeur);
    }

    std::vector<Case> cases_;
    std::size_t masque_ = 0;
    std::size_t taille_ = 0;
};

// Counts by state, sorted by key: compact, for look-ups once the counting is done.
template <typename Compte>
class TableTriee {
  public:
    using Cle = std::uint64_t;

    void ajouter_a_la_fin(Cle cle, Compte n) {
        cles_.push_back(cle);
        comptes_.push_back(std::move(n));
    }
    const Compte* chercher(Cle cle) const {
        auto it = std::lower_bound(cles_.begin(), cles_.end(), cle);
        if (it == cles_.end() || *it != cle) return nullptr;
        return &comptes_[static_cast<std::size_t>(it - cles_.begin())];
    }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (std::size_t i = 0; i < cles_.size(); ++i) f(cles_[i], comptes_[i]);
    }
    std::size_t size() const { return cles_.size(); }
    const VecteurGrandesPages<Cle>& cles() const { return cles_; }
    const VecteurGrandesPages<Compte>& comptes() const { return comptes_; }
    // Room for `n` entries: with a bound on the final size, the table does not grow by copies.
    void reserver(std::size_t n) {
        cles_.reserve(n);
        comptes_.reserve(n);
    }
    // Empty, keeping its room.
    void vider() {
        cles_.clear();
        comptes_.clear();
    }
    void ajuster() {
        grandes_pages::ajuster(cles_);
        grandes_pages::ajuster(comptes_);
    }

  private:
    VecteurGrandesPages<Cle> cles_;
    VecteurGrandesPages<Compte> comptes_;
};

// The same for states kept as vectors, when they do not pack into one integer.
template <typename V>
class CarteVecteur {
  public:
    using Cle = std::vector<std::int64_t>;

    V* chercher(const Cle& cle) {
        auto it = carte_.find(cle);
        return it == carte_.end() ? nullptr : &it->second;
    }
    const V* chercher(const Cle& cle) const {
        auto it = carte_.find(cle);
        return it == carte_.end() ? nullptr : &it->second;
    }
    // The value under `cle`, added as V{} when absent (then `nouveau` is set).
    V& case_de(const Cle& cle, bool& nouveau) {
        auto [it, insere] = carte_.try_emplace(cle);
        nouveau = insere;
        return it->second;
    }
    V& case_de(const Cle& cle) { return carte_[cle]; }
    template <typename F>
    void pour_chaque(F&& f) {
        for (auto& [cle, v] : carte_) f(cle, v);
    }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (const auto& [cle, v] : carte_) f(cle, v);
    }
    std::size_t size() const { return carte_.size(); }

  private:
    struct Hachage {
        std::size_t operator()(const Cle& cle) const {
            std::size_t h = 0;
            for (std::int64_t v : cle)
                h = (h * 1000003u) ^ (static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull);
            return h;
        }
    };
    std::unordered_map<Cle, V, Hachage> carte_;
};

}  // namespace moteur

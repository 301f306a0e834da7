#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "moteur/tables/grandes_pages.h"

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

// The slot of a packed state in a table of 2^(64 - decalage) slots: Fibonacci hashing, one
// product, whose high bits spread neighbouring states.
inline std::size_t place_de(std::uint64_t cle, unsigned decalage) {
    return static_cast<std::size_t>((cle * 0x9e3779b97f4a7c15ull) >> decalage);
}

// Values by state packed into one integer (never all ones): open addressing with linear
// probing, kept at most half full as it grows (up to three quarters when reserved tight). Each key
// sits beside its value, so that a look-up costs one cache miss, not two.
template <typename V>
class CarteEntiere {
  public:
    CarteEntiere() { redimensionner(16); }

    V* chercher(std::uint64_t cle) {
        return const_cast<V*>(static_cast<const CarteEntiere&>(*this).chercher(cle));
    }
    const V* chercher(std::uint64_t cle) const {
        for (std::size_t i = place_de(cle, decalage_);; i = (i + 1) & masque_) {
            if (cases_[i].cle == cle) return &cases_[i].valeur;
            if (cases_[i].cle == VIDE) return nullptr;
        }
    }
    // The value under `cle`, added as V{} when absent (then `nouveau` is set).
    V& case_de(std::uint64_t cle, bool& nouveau) {
        if (taille_ + 1 > plein_) redimensionner(cases_.size() * 2);
        std::size_t i = place_de(cle, decalage_);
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
    // Room for `n` entries without growing.
    void reserver(std::size_t n) {
        if (n * 2 > cases_.size()) redimensionner(std::bit_ceil(std::max<std::size_t>(n * 2, 16)));
    }
    // Room for `n` entries, up to three quarters full: for a table that, once filled, is only
    // read (longer probes, a third less memory).
    void reserver_serree(std::size_t n) {
        const std::size_t places = std::bit_ceil(std::max<std::size_t>(n + (n + 2) / 3, 16));
        if (places > cases_.size()) redimensionner(places);
        plein_ = std::max(plein_, n);
    }
    // Removes every entry, keeping the memory.
    void vider() {
        for (Case& c : cases_) c = Case{};
        taille_ = 0;
    }
    // Asks the processor to bring the slot of `cle` into the cache: look-ups announced ahead
    // wait for memory together rather than one after another.
    void annoncer(std::uint64_t cle) const {
        __builtin_prefetch(&cases_[place_de(cle, decalage_)]);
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
    // The memory of its cases.
    std::size_t octets() const { return cases_.size() * sizeof(Case); }

  private:
    static constexpr std::uint64_t VIDE = std::numeric_limits<std::uint64_t>::max();

    struct Case {
        std::uint64_t cle = VIDE;
        V valeur{};
    };

    void redimensionner(std::size_t places) {
        VecteurGrandesPages<Case> anciennes = std::move(cases_);
        cases_.clear();
        cases_.resize(places);
        masque_ = places - 1;
        plein_ = places / 2;
        decalage_ = 64 - static_cast<unsigned>(std::countr_zero(places));
        taille_ = 0;
        bool nouveau = false;
        for (Case& c : anciennes)
            if (c.cle != VIDE) case_de(c.cle, nouveau) = std::move(c.valeur);
    }

    VecteurGrandesPages<Case> cases_;
    std::size_t plein_ = 0;  // the entries it takes before it grows
    std::size_t masque_ = 0;
    unsigned decalage_ = 64;
    std::size_t taille_ = 0;
};

// A set of packed states, in the same way: a state costs 8 bytes.
class EnsembleEntier {
  public:
    EnsembleEntier() { redimensionner(16); }

    // Adds `cle`; true when it was not there.
    bool inserer(std::uint64_t cle) {
        if ((taille_ + 1) * 2 > cles_.size()) redimensionner(cles_.size() * 2);
        std::size_t i = place_de(cle, decalage_);
        while (cles_[i] != cle) {
            if (cles_[i] == VIDE) {
                cles_[i] = cle;
                ++taille_;
                return true;
            }
            i = (i + 1) & masque_;
        }
        return false;
    }
    void reserver(std::size_t n) {
        if (n * 2 > cles_.size()) redimensionner(std::bit_ceil(std::max<std::size_t>(n * 2, 16)));
    }
    void annoncer(std::uint64_t cle) const { __builtin_prefetch(&cles_[place_de(cle, decalage_)]); }
    bool contient(std::uint64_t cle) const {
        for (std::size_t i = place_de(cle, decalage_);; i = (i + 1) & masque_) {
            if (cles_[i] == cle) return true;
            if (cles_[i] == VIDE) return false;
        }
    }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (const std::uint64_t c : cles_)
            if (c != VIDE) f(c);
    }
    std::size_t size() const { return taille_; }
    std::size_t octets() const { return cles_.size() * sizeof(std::uint64_t); }

  private:
    static constexpr std::uint64_t VIDE = std::numeric_limits<std::uint64_t>::max();

    void redimensionner(std::size_t places) {
        VecteurGrandesPages<std::uint64_t> anciennes = std::move(cles_);
        cles_.assign(places, VIDE);
        masque_ = places - 1;
        decalage_ = 64 - static_cast<unsigned>(std::countr_zero(places));
        taille_ = 0;
        for (const std::uint64_t c : anciennes)
            if (c != VIDE) inserer(c);
    }

    VecteurGrandesPages<std::uint64_t> cles_;
    std::size_t masque_ = 0;
    unsigned decalage_ = 64;
    std::size_t taille_ = 0;
};

}  // namespace moteur

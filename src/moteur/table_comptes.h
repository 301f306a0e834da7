#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace moteur {

// Counts by state while a table of the search's count is gathered, for states packed into one
// integer below 2^63: open addressing with linear probing. `Compte` is the count's type.
template <typename Compte>
class TableComptes {
  public:
    using Cle = std::uint64_t;

    TableComptes() { reserver(16); }

    // The count under `cle`, added as 0 when absent. The reference holds until the next call.
    Compte& case_de(Cle cle) {
        if ((taille_ + 1) * 2 > cles_.size()) reserver(cles_.size() * 2);
        std::size_t i = position(cle);
        while (cles_[i] != cle && cles_[i] != VIDE) i = (i + 1) & masque_;
        if (cles_[i] == VIDE) {
            cles_[i] = cle;
            valeurs_[i] = 0;
            ++taille_;
        }
        return valeurs_[i];
    }

    template <typename F>
    void pour_chaque(F&& f) const {
        for (std::size_t i = 0; i < cles_.size(); ++i)
            if (cles_[i] != VIDE) f(cles_[i], valeurs_[i]);
    }

    std::size_t size() const { return taille_; }

  private:
    static constexpr Cle VIDE = std::numeric_limits<Cle>::max();

    std::size_t position(Cle cle) const {
        // splitmix64's finaliser: neighbouring states spread over the table.
        cle ^= cle >> 30;
        cle *= 0xbf58476d1ce4e5b9ull;
        cle ^= cle >> 27;
        cle *= 0x94d049bb133111ebull;
        cle ^= cle >> 31;
        return static_cast<std::size_t>(cle) & masque_;
    }

    void reserver(std::size_t places) {
        std::vector<Cle> anciennes_cles = std::move(cles_);
        std::vector<Compte> anciennes_valeurs = std::move(valeurs_);
        cles_.assign(places, VIDE);
        valeurs_.assign(places, Compte(0));
        masque_ = places - 1;
        taille_ = 0;
        for (std::size_t i = 0; i < anciennes_cles.size(); ++i)
            if (anciennes_cles[i] != VIDE)
                case_de(anciennes_cles[i]) = std::move(anciennes_valeurs[i]);
    }

    std::vector<Cle> cles_;
    std::vector<Compte> valeurs_;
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
    const std::vector<Cle>& cles() const { return cles_; }
    const std::vector<Compte>& comptes() const { return comptes_; }
    void ajuster() {
        cles_.shrink_to_fit();
        comptes_.shrink_to_fit();
    }

  private:
    std::vector<Cle> cles_;
    std::vector<Compte> comptes_;
};

// The same for states kept as vectors, when they do not pack into one integer.
template <typename Compte>
class TableComptesVecteurs {
  public:
    using Cle = std::vector<std::int64_t>;

    const Compte* chercher(const Cle& cle) const {
        auto it = table_.find(cle);
        return it == table_.end() ? nullptr : &it->second;
    }
    Compte& case_de(const Cle& cle) { return table_[cle]; }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (const auto& [cle, n] : table_) f(cle, n);
    }
    std::size_t size() const { return table_.size(); }

  private:
    struct Hachage {
        std::size_t operator()(const Cle& cle) const {
            std::size_t h = 0;
            for (std::int64_t v : cle)
                h = (h * 1000003u) ^ (static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull);
            return h;
        }
    };
    std::unordered_map<Cle, Compte, Hachage> table_;
};

}  // namespace moteur

#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace moteur {

// A small map that keeps its keys in insertion order. Its maps stay small (teachers, levels),
// so a linear look-up is simple and fast enough, and the order reaches the user unchanged.
template <typename Cle, typename Valeur>
class CarteOrdonnee {
  public:
    using value_type = std::pair<Cle, Valeur>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    CarteOrdonnee() = default;
    CarteOrdonnee(std::initializer_list<value_type> elements) {
        for (const auto& [cle, valeur] : elements) (*this)[cle] = valeur;
    }

    // The value under `cle`, added at the end when absent.
    Valeur& operator[](const Cle& cle) {
        if (auto it = find(cle); it != end()) return it->second;
        elements_.emplace_back(cle, Valeur{});
        return elements_.back().second;
    }

    iterator find(const Cle& cle) {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == cle; });
    }
    const_iterator find(const Cle& cle) const {
        return std::find_if(begin(), end(), [&](const value_type& e) { return e.first == cle; });
    }
    bool contains(const Cle& cle) const { return find(cle) != end(); }

    // Nullptr when absent.
    const Valeur* chercher(const Cle& cle) const {
        auto it = find(cle);
        return it == end() ? nullptr : &it->second;
    }
    Valeur* chercher(const Cle& cle) {
        auto it = find(cle);
        return it == end() ? nullptr : &it->second;
    }

    bool erase(const Cle& cle) {
        auto it = find(cle);
        if (it == end()) return false;
        elements_.erase(it);
        return true;
    }

    void clear() { elements_.clear(); }
    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

    iterator begin() { return elements_.begin(); }
    iterator end() { return elements_.end(); }
    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }

    friend bool operator==(const CarteOrdonnee&, const CarteOrdonnee&) = default;

  private:
    std::vector<value_type> elements_;
};

}  // namespace moteur

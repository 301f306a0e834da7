#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace moteur {

// Counts per level packed into one integer, in mixed radix over the groups to cover (the first
// level least significant): the key of a sum of counts is the sum of their keys, as long as no
// level goes beyond its groups. Only when the product of the bases stays below 2^63.
struct BaseMixte {
    std::vector<std::uint64_t> poids;  // per level
    std::vector<std::uint64_t> bases;  // groups to cover + 1, per level
    std::uint64_t cle_effectifs = 0;   // the key of all the groups to cover

    static std::optional<BaseMixte> pour(const std::vector<std::int64_t>& effectifs) {
        BaseMixte base;
        std::uint64_t produit = 1;
        for (const std::int64_t e : effectifs) {
            base.poids.push_back(produit);
            base.bases.push_back(static_cast<std::uint64_t>(e) + 1);
            if (__builtin_mul_overflow(produit, base.bases.back(), &produit) ||
                produit >= (std::uint64_t{1} << 63))
                return std::nullopt;
        }
        base.cle_effectifs = base.cle(effectifs);
        return base;
    }

    std::uint64_t cle(const std::vector<std::int64_t>& comptes) const {
        std::uint64_t c = 0;
        for (std::size_t n = 0; n < poids.size(); ++n)
            c += static_cast<std::uint64_t>(comptes[n]) * poids[n];
        return c;
    }
    // The count of level n in `cle`.
    std::uint64_t chiffre(std::uint64_t cle, std::size_t n) const {
        return (cle / poids[n]) % bases[n];
    }
};

}  // namespace moteur

#pragma once

#include <gmp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "moteur/nombre.h"

// Counts of fixed width for the search's tables. Each sum reports whether it overflowed, so
// that the tables can be built again one width up, and in the end with Nombre: fixed widths
// are compact and much faster than numbers of any size.
namespace moteur::comptes {

static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t) &&
              sizeof(unsigned long) == sizeof(std::uint64_t));

__extension__ typedef unsigned __int128 Entier128;

// N words of 64 bits, least significant first, with GMP's arithmetic on fixed-size limb arrays.
template <std::size_t N>
struct Mots {
    std::array<mp_limb_t, N> m{};

    Mots(std::uint64_t valeur = 0) { m[0] = valeur; }  // NOLINT: counts start from integers

    friend bool operator==(const Mots&, const Mots&) = default;
    friend bool operator<(const Mots& a, const Mots& b) {
        return mpn_cmp(a.m.data(), b.m.data(), N) < 0;
    }
    // Only ever used with b <= *this.
    Mots& operator-=(const Mots& b) {
        mpn_sub_n(m.data(), m.data(), b.m.data(), N);
        return *this;
    }
    Mots& operator++() {
        mpn_add_1(m.data(), m.data(), N, 1);
        return *this;
    }
    Mots operator+(std::uint64_t b) const {
        Mots r;
        mpn_add_1(r.m.data(), m.data(), N, b);
        return r;
    }
};

// a += b; true when the sum does not fit in the type.
inline bool ajouter(std::uint64_t& a, std::uint64_t b) { return __builtin_add_overflow(a, b, &a); }
inline bool ajouter(Entier128& a, Entier128 b) { return __builtin_add_overflow(a, b, &a); }
template <std::size_t N>
bool ajouter(Mots<N>& a, const Mots<N>& b) {
    return mpn_add_n(a.m.data(), a.m.data(), b.m.data(), N) != 0;
}
inline bool ajouter(Nombre& a, const Nombre& b) {
    a += b;
    return false;
}

inline Nombre en_nombre(std::uint64_t n) { return Nombre(static_cast<unsigned long>(n)); }
inline Nombre en_nombre(Entier128 n) {
    Nombre haut = en_nombre(static_cast<std::uint64_t>(n >> 64));
    haut <<= 64;
    return haut + en_nombre(static_cast<std::uint64_t>(n));
}
template <std::size_t N>
Nombre en_nombre(const Mots<N>& n) {
    Nombre r;
    mpz_import(r.get_mpz_t(), N, -1, sizeof(mp_limb_t), 0, 0, n.m.data());
    return r;
}
inline const Nombre& en_nombre(const Nombre& n) { return n; }

// A non-negative number known to fit in the type.
template <typename Compte>
Compte depuis_nombre(const Nombre& n) {
    if constexpr (std::is_same_v<Compte, Nombre>) {
        return n;
    } else if constexpr (std::is_same_v<Compte, std::uint64_t> ||
                         std::is_same_v<Compte, Entier128>) {
        const Entier128 haut = mpz_getlimbn(n.get_mpz_t(), 1);
        return static_cast<Compte>((haut << 64) | mpz_getlimbn(n.get_mpz_t(), 0));
    } else {
        Compte r;
        for (std::size_t i = 0; i < r.m.size(); ++i)
            r.m[i] = mpz_getlimbn(n.get_mpz_t(), static_cast<mp_size_t>(i));
        return r;
    }
}

}  // namespace moteur::comptes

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

// The memory of a count held outside the case of its table, as the work limit counts it: the
// digits of a number of any size.
template <typename Compte>
constexpr std::uint64_t OCTETS_HORS_CASE = std::is_same_v<Compte, Nombre> ? 32 : 0;

// N words of 64 bits, least significant first, with GMP's arithmetic on fixed-size limb arrays.
template <std::size_t N>
struct Mots {
    std::array<mp_limb_t, N> m{};

    Mots(std::uint64_t valeur = 0) { m[0] = valeur; }  // NOLINT: counts start from integers

    // Inline, word by word: the tables compare every count of a window with zero.
    friend bool operator==(const Mots& a, const Mots& b) {
        mp_limb_t difference = 0;
        for (std::size_t i = 0; i < N; ++i) difference |= a.m[i] ^ b.m[i];
        return difference == 0;
    }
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
    // A carry chain the compiler keeps inline (the call to mpn_add_n costs more than the sum).
    mp_limb_t retenue = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Entier128 somme = static_cast<Entier128>(a.m[i]) + b.m[i] + retenue;
        a.m[i] = static_cast<mp_limb_t>(somme);
        retenue = static_cast<mp_limb_t>(somme >> 64);
    }
    return retenue != 0;
}
inline bool ajouter(Nombre& a, const Nombre& b) {
    a += b;
    return false;
}

// total += a × b, when the product and the sum are known to fit (both count solutions).
inline void ajouter_produit(std::uint64_t& total, std::uint64_t a, std::uint64_t b) {
    total += a * b;
}
inline void ajouter_produit(Entier128& total, Entier128 a, Entier128 b) { total += a * b; }
template <std::size_t N>
void ajouter_produit(Mots<N>& total, const Mots<N>& a, const Mots<N>& b) {
    // The product of numbers of na and nb words has at least na + nb - 1 of them: it fits.
    const auto taille = [](const Mots<N>& x) {
        mp_size_t t = N;
        while (t > 0 && x.m[static_cast<std::size_t>(t - 1)] == 0) --t;
        return t;
    };
    const mp_size_t na = taille(a), nb = taille(b);
    if (na == 0 || nb == 0) return;
    std::array<mp_limb_t, 2 * N> produit{};
    if (na >= nb)
        mpn_mul(produit.data(), a.m.data(), na, b.m.data(), nb);
    else
        mpn_mul(produit.data(), b.m.data(), nb, a.m.data(), na);
    mpn_add_n(total.m.data(), total.m.data(), produit.data(), N);
}
inline void ajouter_produit(Nombre& total, const Nombre& a, const Nombre& b) {
    mpz_addmul(total.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
}

// a += b × m for a small factor m (a number of symmetric choices); true when the result does
// not fit in the type.
inline bool ajouter_multiple(std::uint64_t& a, std::uint64_t b, std::uint64_t m) {
    std::uint64_t p = 0;
    return __builtin_mul_overflow(b, m, &p) || __builtin_add_overflow(a, p, &a);
}
inline bool ajouter_multiple(Entier128& a, Entier128 b, std::uint64_t m) {
    Entier128 p = 0;
    return __builtin_mul_overflow(b, static_cast<Entier128>(m), &p) ||
           __builtin_add_overflow(a, p, &a);
}
template <std::size_t N>
bool ajouter_multiple(Mots<N>& a, const Mots<N>& b, std::uint64_t m) {
    Mots<N> p;
    if (mpn_mul_1(p.m.data(), b.m.data(), N, m) != 0) return true;
    return ajouter(a, p);
}
inline bool ajouter_multiple(Nombre& a, const Nombre& b, std::uint64_t m) {
    mpz_addmul_ui(a.get_mpz_t(), b.get_mpz_t(), m);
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

// A count in a wider type.
template <typename Large, typename Etroit>
Large elargir(const Etroit& x) {
    if constexpr (std::is_same_v<Large, Etroit>) {
        return x;
    } else if constexpr (std::is_same_v<Large, Nombre>) {
        return en_nombre(x);
    } else if constexpr (std::is_same_v<Large, Entier128>) {
        return static_cast<Entier128>(x);
    } else {
        Large r;
        if constexpr (std::is_same_v<Etroit, std::uint64_t>) {
            r.m[0] = x;
        } else if constexpr (std::is_same_v<Etroit, Entier128>) {
            r.m[0] = static_cast<mp_limb_t>(x);
            r.m[1] = static_cast<mp_limb_t>(x >> 64);
        } else {
            static_assert(sizeof(Etroit) < sizeof(Large));
            for (std::size_t i = 0; i < x.m.size(); ++i) r.m[i] = x.m[i];
        }
        return r;
    }
}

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

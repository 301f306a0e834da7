#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "moteur/tables/table_comptes.h"

// The groups still to cover per level, packed into words: each level has a field of its own
// width with a guard bit just above it. With every guard bit set in the remainder, subtracting
// an assignment never borrows from the next field, and a field keeps its guard bit exactly when
// its count fits: whether an assignment fits is one subtraction and one mask per word.
//
// Most departments fit in one 64-bit word (12 levels of up to 15 groups take 60 bits); beyond,
// a key is a vector of words, each holding whole fields.
namespace moteur::tables {

// Where one level's field lies.
struct Champ {
    std::size_t mot = 0;
    unsigned decalage = 0;  // of its lowest bit
    unsigned largeur = 0;   // bits of the value, the guard bit above them
};

struct Disposition {
    std::vector<Champ> champs;           // per level
    std::vector<std::uint64_t> gardes;   // per word, its guard bits
    std::vector<std::uint64_t> valeurs;  // per word, its value bits
    // The level whose field holds each bit of the first word (failures are read there).
    std::vector<std::uint8_t> niveau_du_bit;
    // The levels in the order of their fields, lowest bits of the first word first: the first
    // level where an assignment does not fit is the first in this order.
    std::vector<std::size_t> ordre;

    // Fields of `largeurs[n]` bits (at least 1), in the order of the levels in `ordre` (all of
    // them; empty: level order), none across two words.
    static Disposition pour(const std::vector<unsigned>& largeurs,
                            std::vector<std::size_t> ordre = {});

    std::size_t nb_mots() const { return gardes.size(); }
};

inline Disposition Disposition::pour(const std::vector<unsigned>& largeurs,
                                     std::vector<std::size_t> ordre) {
    Disposition d;
    if (ordre.empty()) {
        ordre.resize(largeurs.size());
        for (std::size_t n = 0; n < ordre.size(); ++n) ordre[n] = n;
    }
    d.champs.resize(largeurs.size());
    unsigned bit = 64;
    for (const std::size_t n : ordre) {
        const unsigned w = std::max(largeurs[n], 1u);
        if (bit + w + 1 > 64) {
            d.gardes.push_back(0);
            d.valeurs.push_back(0);
            bit = 0;
        }
        const std::size_t mot = d.gardes.size() - 1;
        d.champs[n] = {mot, bit, w};
        d.valeurs[mot] |= ((std::uint64_t{1} << w) - 1) << bit;
        d.gardes[mot] |= std::uint64_t{1} << (bit + w);
        bit += w + 1;
    }
    if (d.gardes.empty()) {
        d.gardes.push_back(0);
        d.valeurs.push_back(0);
    }
    d.ordre = std::move(ordre);
    d.niveau_du_bit.assign(64, 0);
    for (std::size_t n = 0; n < d.champs.size(); ++n) {
        const Champ& c = d.champs[n];
        if (c.mot != 0) continue;
        for (unsigned b = c.decalage; b <= c.decalage + c.largeur; ++b)
            d.niveau_du_bit[b] = static_cast<std::uint8_t>(n);
    }
    return d;
}

// A key of several words.
struct CleLongue {
    std::vector<std::uint64_t> mots;
    friend bool operator==(const CleLongue&, const CleLongue&) = default;
};

struct HachageCleLongue {
    std::size_t operator()(const CleLongue& c) const {
        std::uint64_t h = 0;
        for (const std::uint64_t m : c.mots) h = melanger(h ^ m);
        return static_cast<std::size_t>(h);
    }
};

// Values by key of several words.
template <typename V>
class CarteLongue {
  public:
    V* chercher(const CleLongue& cle) {
        auto it = carte_.find(cle);
        return it == carte_.end() ? nullptr : &it->second;
    }
    const V* chercher(const CleLongue& cle) const {
        auto it = carte_.find(cle);
        return it == carte_.end() ? nullptr : &it->second;
    }
    void annoncer(const CleLongue&) const {}
    V& case_de(const CleLongue& cle, bool& nouveau) {
        auto [it, insere] = carte_.try_emplace(cle);
        nouveau = insere;
        return it->second;
    }
    void reserver(std::size_t n) { carte_.reserve(n); }
    // The hashed map keeps its own load factor: a table only read from is reserved as usual.
    void reserver_serree(std::size_t n) { reserver(n); }
    void vider() { carte_.clear(); }
    template <typename F>
    void pour_chaque(F&& f) const {
        for (const auto& [cle, v] : carte_) f(cle, v);
    }
    std::size_t size() const { return carte_.size(); }
    // About the memory of its entries (their words, the nodes and the buckets).
    std::size_t octets() const {
        const std::size_t mots = carte_.empty() ? 0 : carte_.begin()->first.mots.size();
        return carte_.size() * (sizeof(V) + sizeof(CleLongue) + 8 * mots + 48);
    }

  private:
    std::unordered_map<CleLongue, V, HachageCleLongue> carte_;
};

// A set of keys of several words.
class EnsembleLong {
  public:
    bool inserer(const CleLongue& cle) { return cles_.insert(cle).second; }
    bool contient(const CleLongue& cle) const { return cles_.count(cle) != 0; }
    void annoncer(const CleLongue&) const {}
    void reserver(std::size_t n) { cles_.reserve(n); }
    std::size_t size() const { return cles_.size(); }
    std::size_t octets() const {
        const std::size_t mots = cles_.empty() ? 0 : cles_.begin()->mots.size();
        return cles_.size() * (sizeof(CleLongue) + 8 * mots + 48);
    }

  private:
    std::unordered_set<CleLongue, HachageCleLongue> cles_;
};

// The operations on keys of one word…
struct OpsMot {
    using Cle = std::uint64_t;
    template <typename V>
    using Carte = CarteEntiere<V>;
    using Ensemble = EnsembleEntier;

    explicit OpsMot(const Disposition& d) : disposition(d), gardes(d.gardes[0]) {}

    Cle zero() const { return 0; }
    Cle emballer(const std::vector<std::int64_t>& v) const {
        Cle c = 0;
        for (std::size_t n = 0; n < v.size(); ++n)
            c |= static_cast<std::uint64_t>(v[n]) << disposition.champs[n].decalage;
        return c;
    }
    std::int64_t valeur(Cle c, std::size_t n) const {
        const Champ& ch = disposition.champs[n];
        return static_cast<std::int64_t>((c >> ch.decalage) &
                                         ((std::uint64_t{1} << ch.largeur) - 1));
    }
    void ecrire(Cle& c, std::size_t n, std::int64_t v) const {
        const Champ& ch = disposition.champs[n];
        const std::uint64_t masque = ((std::uint64_t{1} << ch.largeur) - 1) << ch.decalage;
        c = (c & ~masque) | (static_cast<std::uint64_t>(v) << ch.decalage);
    }
    // The fields where `a` does not fit in `r`, as their guard bits (0: it fits).
    std::uint64_t echecs(Cle r, Cle a) const { return ~((r | gardes) - a) & gardes; }
    // The first level in the order of the fields where `a` does not fit in `r`; `e`: their
    // failures, not 0.
    std::size_t premier_echec(Cle, Cle, std::uint64_t e) const {
        return disposition.niveau_du_bit[static_cast<std::size_t>(std::countr_zero(e))];
    }
    bool tient(Cle r, Cle a) const { return echecs(r, a) == 0; }
    // Whether every field of `a` is at most that of `b`.
    bool au_plus(Cle a, Cle b) const { return tient(b, a); }
    // The first level in the order of the fields where taking `a` from `r` does not leave a
    // count within [bas, haut] (the number of levels if none): `peu` tells whether a takes too
    // little there, rather than more than r has or leaves less than bas.
    std::size_t premier_ecart(Cle r, Cle a, Cle bas, Cle haut, bool& peu) const {
        const std::uint64_t d = (r | gardes) - a;
        const std::uint64_t tenants = d & gardes;  // the fields where a fits
        const std::uint64_t v = d & ~gardes;       // r - a in those fields
        const std::uint64_t trop = (gardes & ~tenants) | (~((v | gardes) - bas) & tenants);
        const std::uint64_t moins = ~((haut | gardes) - v) & tenants;
        const std::uint64_t e = trop | moins;
        if (e == 0) return disposition.champs.size();
        const auto bit = static_cast<unsigned>(std::countr_zero(e));
        peu = (moins >> bit) & 1;
        return disposition.niveau_du_bit[bit];
    }
    Cle moins(Cle r, Cle a) const { return r - a; }
    Cle plus(Cle r, Cle a) const { return r + a; }

    Disposition disposition;
    std::uint64_t gardes;
};

// …and of several.
struct OpsMots {
    using Cle = CleLongue;
    template <typename V>
    using Carte = CarteLongue<V>;
    using Ensemble = EnsembleLong;

    explicit OpsMots(const Disposition& d) : disposition(d) {}

    Cle zero() const { return {std::vector<std::uint64_t>(disposition.nb_mots(), 0)}; }
    Cle emballer(const std::vector<std::int64_t>& v) const {
        Cle c = zero();
        for (std::size_t n = 0; n < v.size(); ++n)
            c.mots[disposition.champs[n].mot] |= static_cast<std::uint64_t>(v[n])
                                                 << disposition.champs[n].decalage;
        return c;
    }
    std::int64_t valeur(const Cle& c, std::size_t n) const {
        const Champ& ch = disposition.champs[n];
        return static_cast<std::int64_t>((c.mots[ch.mot] >> ch.decalage) &
                                         ((std::uint64_t{1} << ch.largeur) - 1));
    }
    void ecrire(Cle& c, std::size_t n, std::int64_t v) const {
        const Champ& ch = disposition.champs[n];
        const std::uint64_t masque = ((std::uint64_t{1} << ch.largeur) - 1) << ch.decalage;
        c.mots[ch.mot] =
            (c.mots[ch.mot] & ~masque) | (static_cast<std::uint64_t>(v) << ch.decalage);
    }
    // Not 0 when some field of `a` does not fit in `r`.
    std::uint64_t echecs(const Cle& r, const Cle& a) const {
        std::uint64_t e = 0;
        for (std::size_t m = 0; m < r.mots.size(); ++m) {
            const std::uint64_t g = disposition.gardes[m];
            e |= ~((r.mots[m] | g) - a.mots[m]) & g;
        }
        return e;
    }
    std::size_t premier_echec(const Cle& r, const Cle& a, std::uint64_t) const {
        for (const std::size_t n : disposition.ordre)
            if (valeur(a, n) > valeur(r, n)) return n;
        return 0;
    }
    bool tient(const Cle& r, const Cle& a) const { return echecs(r, a) == 0; }
    bool au_plus(const Cle& a, const Cle& b) const { return tient(b, a); }
    std::size_t premier_ecart(const Cle& r, const Cle& a, const Cle& bas, const Cle& haut,
                              bool& peu) const {
        for (const std::size_t n : disposition.ordre) {
            const std::int64_t prise = valeur(a, n), reste = valeur(r, n) - prise;
            if (prise > valeur(r, n) || reste < valeur(bas, n)) {
                peu = false;
                return n;
            }
            if (reste > valeur(haut, n)) {
                peu = true;
                return n;
            }
        }
        return disposition.champs.size();
    }
    Cle moins(const Cle& r, const Cle& a) const {
        Cle c = r;
        for (std::size_t m = 0; m < c.mots.size(); ++m) c.mots[m] -= a.mots[m];
        return c;
    }
    Cle plus(const Cle& r, const Cle& a) const {
        Cle c = r;
        for (std::size_t m = 0; m < c.mots.size(); ++m) c.mots[m] += a.mots[m];
        return c;
    }

    Disposition disposition;
};

}  // namespace moteur::tables

/*
 * Packs counts per level into 64-bit words, one byte per level, which construire_couche then adds
 * and compares whole. The constructor of Departement packs the group counts and each assignment,
 * then builds one reserve per depth. It dereferences BaseMixte::pour untested, so convient must
 * have answered true first.
 */
#include "moteur/fenetres.h"

#include <algorithm>

namespace moteur::fenetres {

// Level n goes to byte n: {3, 1} gives 0x0103. Beyond eight values the shift would reach 64 bits,
// and a negative value would spread ones over the higher bytes.
std::uint64_t paquet(const std::vector<std::int64_t>& valeurs) {
    std::uint64_t p = 0;
    for (std::size_t n = 0; n < valeurs.size(); ++n)
        p |= static_cast<std::uint64_t>(valeurs[n]) << (8 * n);
    return p;
}

ReserveEnOctets::ReserveEnOctets(const Capacite& c, std::uint64_t hauts,
                                 const std::vector<std::int64_t>& poids)
    : hauts_(hauts), poids_(poids) {
    std::vector<std::int64_t> bas(c.min.size()), haut(c.max.size());
    for (std::size_t n = 0; n < bas.size(); ++n) {
        // Packed counts stay within 127, so a larger minimum is out of reach: contient then
        // refuses everything, where the clipped bound alone would let 127 through.
        jamais_ = jamais_ || c.min[n] > 127;
        bas[n] = std::min<std::int64_t>(c.min[n], 127);
        haut[n] = std::min<std::int64_t>(c.max[n], 127);
    }
    bas_ = paquet(bas);
    haut_ = paquet(haut);
    min_total_ = c.min_total;
    max_total_ = c.max_total;
    min_pondere_ = c.min_pondere;
    max_pondere_ = c.max_pondere;
}

bool Departement::convient(const DonneesSolutions& d) {
    return d.effectifs.size() <= 8 &&
           std::all_of(d.effectifs.begin(), d.effectifs.end(),
                       [](std::int64_t e) { return 0 <= e && e <= 127; }) &&
           BaseMixte::pour(d.effectifs);
}

Departement::Departement(const DonneesSolutions& d) : BaseMixte(*BaseMixte::pour(d.effectifs)) {
    const std::size_t l = d.effectifs.size();
    // Three levels give 0x808080; eight are set apart because a shift by 64 is undefined.
    hauts = l == 8 ? BITS_HAUTS : BITS_HAUTS & ((std::uint64_t{1} << (8 * l)) - 1);
    effectifs = paquet(d.effectifs);
    for (const auto& liste : d.affectations) {
        auto& c = codes.emplace_back();
        auto& p = paquets.emplace_back();
        for (const auto& a : liste) {
            c.push_back(cle(a));
            p.push_back(paquet(a));
        }
    }
    const std::vector<std::int64_t> poids_niveaux = poids_heures(d);
    for (const Capacite& c : capacites_avant(d, poids_niveaux))
        reserves.emplace_back(c, hauts, poids_niveaux);
}

std::uint64_t Departement::paquet_de_cle(std::uint64_t cle) const {
    std::uint64_t p = 0;
    for (std::size_t n = 0; n < poids.size(); ++n) p |= chiffre(cle, n) << (8 * n);
    return p;
}

}  // namespace moteur::fenetres

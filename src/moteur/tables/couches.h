#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "moteur/tables/espace.h"
#include "moteur/tables/travail_comptage.h"

// The one builder of the layered tables. A question about the solutions (how many there are,
// how many complete a partial distribution, the least cost of the rest) is a value per state of
// each layer, computed from the values of the next layer:
//   1. from the groups to cover, the states each layer can reach, going down the teachers
//      (etats_atteints), each in canonical form and within the bounds of the teachers after it;
//   2. from the last teacher up, the value of each of these states from those of its children
//      (tirer_couche), following a rule: a sum of counts, a least cost and its count…
// A state whose value is empty (no completion) is not kept.
namespace moteur::tables {

template <typename Ops>
using Etats = std::vector<typename Ops::Cle>;

template <typename Ops, typename V>
using Table = typename Ops::template Carte<V>;

// The states of layers j0 … j1 reached from `depart` (the states of layer j0) through the
// teachers j0 … j1 - 1: element i is layer j0 + i. A child is kept when it is within the bounds
// of its layer and `garder(j, canonical child)` holds. Raises Erreur beyond the limits.
template <typename Ops, typename Garder>
std::vector<Etats<Ops>> etats_atteints(const Espace<Ops>& espace, std::size_t j0, Etats<Ops> depart,
                                       std::size_t j1, Garder&& garder, Travail& travail,
                                       std::uint64_t octets = 0) {
    using Cle = typename Ops::Cle;
    std::vector<Etats<Ops>> couches;
    couches.push_back(std::move(depart));
    octets += couches.back().size() * sizeof(Cle);
    for (std::size_t j = j0; j < j1; ++j) {
        const std::uint64_t avant = travail.etapes_faites();
        typename Ops::Ensemble vus;
        vus.reserver(couches.back().size());
        Etats<Ops> suivants;
        std::vector<Cle> enfants;
        std::size_t faits = 0;
        for (const Cle& r : couches.back()) {
            if (++faits % 1024 == 0)
                travail.prevoir_couche(travail.etapes_faites() - avant, faits,
                                       couches.back().size(), j1 - j - 1);
            // A state's children are announced, then added: their cache misses overlap.
            enfants.clear();
            travail.etapes(espace.pour_chaque_enfant_groupe(
                j, r, [&](std::size_t, const Cle&, const Cle& enfant, std::uint64_t) {
                    enfants.push_back(espace.canonique(j + 1, enfant));
                    vus.annoncer(enfants.back());
                }));
            for (const Cle& c : enfants)
                if (vus.inserer(c) && garder(j + 1, c)) suivants.push_back(c);
            travail.memoire(octets + vus.octets() + suivants.size() * sizeof(Cle));
        }
        octets += suivants.size() * sizeof(Cle);
        couches.push_back(std::move(suivants));
        travail.prevoir(travail.etapes_faites() - avant, j1 - j - 1);
    }
    return couches;
}

// Table j from table j + 1 (`suivante`), over the states `etats` of layer j. `Regle` says what a
// value is:
//   Valeur, vide() (no value yet), combiner(cible, valeur, j, a, m), which merges into `cible`
//   the value of a child reached through m assignments of teacher j (that permutations of
//   the state's equal counts map onto a, and share its cost) and returns true when the result
//   does not fit (the table is then abandoned).
// False on such an overflow. Raises Erreur beyond the limits of `travail`; `octets` is the
// memory of the tables already built.
template <typename Ops, typename Regle, typename Valeur = typename Regle::Valeur>
bool tirer_couche(const Espace<Ops>& espace, std::size_t j, const Etats<Ops>& etats,
                  const Table<Ops, Valeur>& suivante, Table<Ops, Valeur>& table, const Regle& regle,
                  Travail& travail, std::uint64_t octets) {
    using Cle = typename Ops::Cle;
    table.reserver(etats.size());
    const Valeur vide = Regle::vide();
    bool deborde = false;
    std::size_t lus = 0;
    struct Enfant {
        std::size_t a;
        Cle cle;
        std::uint64_t nombre;
    };
    std::vector<Enfant> enfants;
    for (const Cle& r : etats) {
        // A state's children are announced, then read: their cache misses overlap.
        enfants.clear();
        travail.etapes(espace.pour_chaque_enfant_groupe(
            j, r, [&](std::size_t a, const Cle&, const Cle& enfant, std::uint64_t nombre) {
                enfants.push_back({a, espace.canonique(j + 1, enfant), nombre});
                suivante.annoncer(enfants.back().cle);
            }));
        Valeur v = vide;
        for (const Enfant& e : enfants)
            if (const Valeur* s = suivante.chercher(e.cle))
                deborde |= regle.combiner(v, *s, j, e.a, e.nombre);
        if (deborde) return false;
        if (!(v == vide)) {
            bool nouveau = false;
            table.case_de(r, nouveau) = std::move(v);
        }
        if (++lus % 4096 == 0) travail.memoire(octets + table.octets());
    }
    travail.memoire(octets + table.octets());
    return true;
}

}  // namespace moteur::tables

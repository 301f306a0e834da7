#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "moteur/tables/comptes_fixes.h"
#include "moteur/tables/espace.h"
#include "moteur/tables/grandes_pages.h"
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

// A table of the entries of `table` that `convertir(state, value)` keeps, each under the value it
// gives (none: left out); to widen counts, or keep some entries only. `serree`: the copy has
// room for these entries alone (see CarteEntiere::reserver_serree).
template <typename V, typename Ops, typename W, typename F>
std::shared_ptr<Table<Ops, V>> convertir_table(const Table<Ops, W>& table, F&& convertir,
                                               bool serree = false) {
    auto copie = std::make_shared<Table<Ops, V>>();
    if (serree)
        copie->reserver_serree(table.size());
    else
        copie->reserver(table.size());
    table.pour_chaque([&](const typename Ops::Cle& cle, const W& valeur) {
        std::optional<V> v = convertir(cle, valeur);
        if (!v) return;
        bool nouveau = false;
        copie->case_de(cle, nouveau) = std::move(*v);
    });
    return copie;
}

// The memory of a table as the work limit counts it: its cases, and `hors_cases` bytes per entry
// held outside them (the digits of numbers of any size, see comptes::OCTETS_HORS_CASE).
template <typename T>
std::uint64_t octets_table(const T& table, std::uint64_t hors_cases) {
    return table.octets() + table.size() * hors_cases;
}

// The tables from `debut` on with each value widened by `elargir`, for a pull that goes on one
// width up after an overflow. Each narrow table is let go once copied, so that both widths are
// never held together; the wide copies are only read from then on, and made tight. `octets`,
// the memory counted so far, follows.
template <typename V, typename Ops, typename W, typename F>
std::vector<std::shared_ptr<const Table<Ops, V>>> elargir_tables(
    std::vector<std::shared_ptr<const Table<Ops, W>>>& tables, std::size_t debut, F&& elargir,
    std::uint64_t& octets) {
    std::vector<std::shared_ptr<const Table<Ops, V>>> larges(tables.size());
    for (std::size_t j = debut; j < tables.size(); ++j) {
        larges[j] = convertir_table<V, Ops>(
            *tables[j],
            [&](const typename Ops::Cle&, const W& v) { return std::optional<V>(elargir(v)); },
            true);
        octets += octets_table(*larges[j], comptes::OCTETS_HORS_CASE<V>);
        octets -= octets_table(*tables[j], comptes::OCTETS_HORS_CASE<W>);
        tables[j].reset();
    }
    return larges;
}

// The children of the states of one layer, as positions among the states of the next: noted on
// the way down, so that values are pulled up without trying each state's assignments again
// (most of the work of a layer is in finding which assignments fit).
struct Liens {
    // A child whose number of assignments is not 1 has this bit set in `enfants`, and its
    // number is the next one in `nombres`: most children come through one assignment.
    static constexpr std::uint32_t MULTIPLE = std::uint32_t{1} << 31;

    VecteurGrandesPages<std::uint32_t> debuts;   // state i's children: debuts[i] to debuts[i + 1]
    VecteurGrandesPages<std::uint32_t> enfants;  // their positions in the next layer
    VecteurGrandesPages<std::uint64_t> nombres;

    std::uint64_t octets() const {
        return (debuts.size() + enfants.size()) * sizeof(std::uint32_t) +
               nombres.size() * sizeof(std::uint64_t);
    }
};

// The states of each layer of a count and the children noted on the way down. Kept after the
// count, they let a search pinned on some teachers pull its values through the links of the
// teachers it leaves alone, without going down again (see SourceTables::restreindre).
template <typename Ops>
struct Couches {
    std::vector<Etats<Ops>> etats;
    std::vector<Liens> liens;

    std::uint64_t octets() const {
        std::uint64_t total = 0;
        for (const auto& e : etats) total += e.size() * sizeof(typename Ops::Cle);
        for (const Liens& l : liens) total += l.octets();
        return total;
    }
};

// The states of layers j0 … j1 reached from `depart` (the states of layer j0) through the
// teachers j0 … j1 - 1: element i is layer j0 + i. A child is kept when it is within the bounds
// of its layer and `garder(j, canonical child)` holds. Raises Erreur beyond the limits.
// With `liens`, element i of it gets the children of layer j0 + i, layer after layer, as long
// as they take at most `plafond_liens` bytes in all; the layers after are left without.
template <typename Ops, typename Garder>
std::vector<Etats<Ops>> etats_atteints(const Espace<Ops>& espace, std::size_t j0, Etats<Ops> depart,
                                       std::size_t j1, Garder&& garder, Travail& travail,
                                       std::uint64_t octets = 0,
                                       std::vector<Liens>* liens = nullptr,
                                       std::uint64_t plafond_liens = 0) {
    using Cle = typename Ops::Cle;
    constexpr std::uint32_t ECARTE = ~std::uint32_t{0};
    std::vector<Etats<Ops>> couches;
    couches.push_back(std::move(depart));
    octets += couches.back().size() * sizeof(Cle);
    std::uint64_t octets_liens = 0;
    bool noter = liens != nullptr;
    // Each state reached, with its position among the states kept (ECARTE: not kept); emptied
    // from one layer to the next rather than taken anew, which would fault every page again.
    typename Ops::template Carte<std::uint32_t> vus;
    for (std::size_t j = j0; j < j1; ++j) {
        const std::uint64_t avant = travail.etapes_faites();
        vus.vider();
        vus.reserver(couches.back().size());
        Etats<Ops> suivants;
        Liens notes;
        struct Enfant {
            Cle cle;
            std::uint64_t nombre;
        };
        std::vector<Enfant> enfants;
        std::size_t faits = 0;
        for (const Cle& r : couches.back()) {
            if (++faits % 1024 == 0)
                travail.prevoir_couche(travail.etapes_faites() - avant, faits,
                                       couches.back().size(), j1 - j - 1);
            // A state's children are announced, then added: their cache misses overlap.
            enfants.clear();
            travail.etapes(espace.pour_chaque_enfant_groupe(
                j, r, [&](std::size_t, const Cle& enfant, std::uint64_t m) {
                    enfants.push_back({espace.canonique(j + 1, enfant), m});
                    vus.annoncer(enfants.back().cle);
                }));
            // A child found costs as much again as an assignment tried: its canonical form
            // and its place among the states reached.
            travail.etapes(enfants.size());
            if (noter) notes.debuts.push_back(static_cast<std::uint32_t>(notes.enfants.size()));
            for (const Enfant& e : enfants) {
                bool nouveau = false;
                std::uint32_t& place = vus.case_de(e.cle, nouveau);
                if (nouveau) {
                    place = ECARTE;
                    if (garder(j + 1, e.cle)) {
                        place = static_cast<std::uint32_t>(suivants.size());
                        suivants.push_back(e.cle);
                    }
                }
                if (!noter || place == ECARTE) continue;
                if (e.nombre == 1) {
                    notes.enfants.push_back(place);
                } else {
                    notes.enfants.push_back(place | Liens::MULTIPLE);
                    notes.nombres.push_back(e.nombre);
                }
            }
            if (noter && (suivants.size() >= Liens::MULTIPLE || notes.enfants.size() >= ECARTE ||
                          octets_liens + notes.octets() > plafond_liens)) {
                noter = false;
                notes = Liens{};
            }
            travail.memoire(octets + octets_liens + notes.octets() + vus.octets() +
                            suivants.capacity() * sizeof(Cle));
        }
        // Kept until the values come up: without the room that growing left.
        suivants.shrink_to_fit();
        octets += suivants.size() * sizeof(Cle);
        if (noter) {
            notes.debuts.push_back(static_cast<std::uint32_t>(notes.enfants.size()));
            notes.debuts.shrink_to_fit();
            notes.enfants.shrink_to_fit();
            notes.nombres.shrink_to_fit();
            octets_liens += notes.octets();
            liens->push_back(std::move(notes));
        }
        couches.push_back(std::move(suivants));
        travail.prevoir(travail.etapes_faites() - avant, j1 - j - 1);
    }
    return couches;
}

// The values of layer j from those of the next (`suivantes`, by position), through the
// children noted on the way down; `vide` for a state without children. Only for rules that do
// not read which assignment leads to a child (the links do not say). False when a value does
// not fit.
template <typename Regle, typename Valeur = typename Regle::Valeur>
bool tirer_par_liens(std::size_t j, const Liens& liens, const std::vector<Valeur>& suivantes,
                     std::vector<Valeur>& valeurs, const Regle& regle, Travail& travail) {
    const std::size_t n = liens.debuts.empty() ? 0 : liens.debuts.size() - 1;
    valeurs.assign(n, Regle::vide());
    std::size_t multiple = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bool deborde = false;
        for (std::uint32_t e = liens.debuts[i]; e < liens.debuts[i + 1]; ++e) {
            const std::uint32_t enfant = liens.enfants[e];
            if (enfant & Liens::MULTIPLE)
                deborde |= regle.combiner(valeurs[i], suivantes[enfant & ~Liens::MULTIPLE], j, 0,
                                          liens.nombres[multiple++]);
            else
                deborde |= regle.combiner(valeurs[i], suivantes[enfant], j, 0, 1);
        }
        if (deborde) return false;
        // A link read costs a fraction of an assignment tried.
        travail.etapes(1 + (liens.debuts[i + 1] - liens.debuts[i]) / 8);
    }
    return true;
}

// Table j from table j + 1 (`suivante`), over the states `etats` of layer j. `Regle` says what a
// value is:
//   Valeur, vide() (no value yet), combiner(cible, valeur, j, a, m), which merges into `cible`
//   the value of a child reached through m assignments of teacher j (that permutations of
//   the state's equal counts map onto a, and share its cost) and returns true when the result
//   does not fit (the table is then abandoned); LIT_AFFECTATION, whether it reads a.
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
            j, r, [&](std::size_t a, const Cle& enfant, std::uint64_t nombre) {
                enfants.push_back({a, espace.canonique_en_ligne(j + 1, enfant), nombre});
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

// The tables of layers a_tirer - 1 down to 0 (tables[j] for j >= a_tirer are there), over the
// states `etats` reached on the way down: through the children noted (liens[j]) where they are,
// by trying the assignments again elsewhere (always for a rule that reads the assignments, and
// for the layers j whose `reessayer[j]` is set: their teacher's assignments are not those the
// links were noted with). `a_tirer` follows the layers done. False when a value does not fit:
// the layers done are kept, and the pull can go on from a_tirer with wider values. `octets`
// grows by the memory of the tables built: their cases, and `hors_cases` bytes per entry held
// outside them (the digits of numbers of any size).
template <typename Ops, typename Regle, typename Valeur = typename Regle::Valeur>
bool tirer_couches(const Espace<Ops>& espace, const std::vector<Etats<Ops>>& etats,
                   const std::vector<Liens>& liens,
                   std::vector<std::shared_ptr<const Table<Ops, Valeur>>>& tables,
                   std::size_t& a_tirer, const Regle& regle, Travail& travail,
                   std::uint64_t& octets, std::uint64_t hors_cases,
                   const std::vector<bool>* reessayer = nullptr) {
    const Valeur vide = Regle::vide();
    // The values of layer j in the order of its states.
    auto par_position = [&](std::size_t j) {
        std::vector<Valeur> valeurs;
        valeurs.reserve(etats[j].size());
        for (const auto& r : etats[j]) {
            const Valeur* v = tables[j]->chercher(r);
            valeurs.push_back(v ? *v : vide);
        }
        return valeurs;
    };
    // The links do not say which assignment leads to a child.
    const auto par_liens = [&](std::size_t j) {
        return !Regle::LIT_AFFECTATION && j < liens.size() && !(reessayer && (*reessayer)[j]);
    };
    std::vector<Valeur> suivantes, valeurs;
    if (a_tirer > 0 && par_liens(a_tirer - 1)) suivantes = par_position(a_tirer);
    for (std::size_t j = a_tirer; j-- > 0;) {
        auto table = std::make_shared<Table<Ops, Valeur>>();
        if (par_liens(j)) {
            if (!tirer_par_liens(j, liens[j], suivantes, valeurs, regle, travail)) return false;
            std::size_t pleines = 0;
            for (const Valeur& v : valeurs) pleines += !(v == vide);
            table->reserver(pleines);
            for (std::size_t i = 0; i < valeurs.size(); ++i) {
                if (valeurs[i] == vide) continue;
                bool nouveau = false;
                table->case_de(etats[j][i], nouveau) = valeurs[i];
            }
            // With the values of this layer and the next by position.
            travail.memoire(octets + octets_table(*table, hors_cases) +
                            (suivantes.capacity() + valeurs.capacity()) *
                                (sizeof(Valeur) + hors_cases));
            suivantes.swap(valeurs);
            tables[j] = std::move(table);
        } else {
            if (!tirer_couche(espace, j, etats[j], *tables[j + 1], *table, regle, travail, octets))
                return false;
            tables[j] = std::move(table);
            if (j > 0 && par_liens(j - 1)) suivantes = par_position(j);
        }
        octets += octets_table(*tables[j], hors_cases);
        a_tirer = j;
    }
    return true;
}

}  // namespace moteur::tables

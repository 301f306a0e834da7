#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "moteur/base_mixte.h"
#include "moteur/capacites.h"
#include "moteur/grandes_pages.h"
#include "moteur/table_comptes.h"
#include "moteur/table_solutions.h"
#include "moteur/travail_comptage.h"

// The layered tables of a department, gathered window by window of packed keys. The teachers
// are taken in order; table j holds, for each sum per level that the teachers from j on can
// give out and those before j could still complete, a value (a count, a least cost…) computed
// from table j + 1. A sum is keyed in mixed radix over the groups to cover, so that adding an
// assignment adds a constant to the key: for each assignment, the entries of table j + 1 that
// land in a window of keys are a run of that sorted table, each window is filled by
// sequential sweeps and stays in cache, and it comes out sorted.
namespace moteur::fenetres {

// Packed keys gathered at a time, at most: values held in the second-level cache (512 KiB of
// them, 4 to 64 Ki values). Most tables take smaller windows (down to TAILLE_FENETRE_MIN), which
// stay in the nearer caches and cost less to set up.
template <typename Valeur>
constexpr std::uint64_t TAILLE_FENETRE =
    std::clamp<std::uint64_t>(std::bit_floor((std::uint64_t{1} << 19) / sizeof(Valeur)),
                              std::uint64_t{1} << 12, std::uint64_t{1} << 16);
constexpr std::uint64_t TAILLE_FENETRE_MIN = std::uint64_t{1} << 12;

// Counts below 128 packed one byte per level. With the room left per level packed the same way
// and every byte's high bit set, whether each count of an assignment fits is one subtraction:
// no byte borrows from the next, and a byte keeps its high bit exactly when its count fits.
constexpr std::uint64_t BITS_HAUTS = 0x8080808080808080ull;

std::uint64_t paquet(const std::vector<std::int64_t>& valeurs);

// The packed sum of each entry of a table, in the table's order.
using Sommes = VecteurGrandesPages<std::uint64_t>;

// What the teachers before some depth can take, for groups packed one byte per level.
class ReserveEnOctets {
  public:
    ReserveEnOctets(const Capacite& c, std::uint64_t hauts, const std::vector<std::int64_t>& poids);
    bool contient(std::uint64_t reste) const;

  private:
    std::uint64_t hauts_, bas_ = 0, haut_ = 0;
    std::vector<std::int64_t> poids_;
    std::int64_t min_total_ = 0, max_total_ = 0, min_pondere_ = 0, max_pondere_ = 0;
    bool jamais_ = false;
};

// Inline, since it is called for every entry gathered.
inline bool ReserveEnOctets::contient(std::uint64_t reste) const {
    if (jamais_) return false;
    if ((((reste | hauts_) - bas_) & hauts_) != hauts_) return false;
    if ((((haut_ | hauts_) - reste) & hauts_) != hauts_) return false;
    // Sum of the bytes: pairs into 16-bit lanes, then the four lanes.
    const std::uint64_t paires =
        (reste & 0x00FF00FF00FF00FFull) + ((reste >> 8) & 0x00FF00FF00FF00FFull);
    const auto total = static_cast<std::int64_t>((paires * 0x0001000100010001ull) >> 48);
    if (total < min_total_ || total > max_total_) return false;
    std::int64_t pondere = 0;
    for (std::size_t n = 0; n < poids_.size(); ++n)
        pondere += poids_[n] * static_cast<std::int64_t>((reste >> (8 * n)) & 0xFF);
    return min_pondere_ <= pondere && pondere <= max_pondere_;
}

// A department as the windows see it. Its data must be normalised: each teacher's assignments
// sorted, without repeats, none beyond a level's groups, none empty.
struct Departement : BaseMixte {
    // Up to 8 levels of at most 127 groups, with keys below 2^63.
    static bool convient(const DonneesSolutions& d);
    explicit Departement(const DonneesSolutions& d);

    // The packed sums of a key.
    std::uint64_t paquet_de_cle(std::uint64_t cle) const;

    std::uint64_t effectifs = 0;                      // packed
    std::uint64_t hauts = 0;                          // the high bit of each level's byte
    std::vector<std::vector<std::uint64_t>> codes;    // key of each teacher's assignments
    std::vector<std::vector<std::uint64_t>> paquets;  // the same, packed
    std::vector<ReserveEnOctets> reserves;            // per depth: the teachers before it
};

// The window and its bookkeeping, kept from one table to the next.
template <typename Valeur>
struct Atelier {
    // One entry of the next table, with its packed sum and the room it leaves. Small values
    // are copied beside the key (one load less in the inner loop), others pointed to.
    struct Etat {
        static constexpr bool copie = sizeof(Valeur) <= 16 && std::is_trivially_copyable_v<Valeur>;
        std::uint64_t cle, marge, somme;
        std::conditional_t<copie, Valeur, const Valeur*> valeur;
        const Valeur& lue() const {
            if constexpr (copie)
                return valeur;
            else
                return *valeur;
        }
    };

    explicit Atelier(const Valeur& vide) : vide_(vide) {}

    // A window for a table read of `n` entries: about n / 16 keys, within the bounds (measured:
    // n / 64 to n / 4 count alike; windows of n keys slowed 25 teachers by a quarter). It only
    // grows: every value of the window is empty between two tables.
    void dimensionner(std::size_t n) {
        const std::uint64_t voulue = std::clamp<std::uint64_t>(
            std::bit_ceil(std::uint64_t{n} / 16), TAILLE_FENETRE_MIN, TAILLE_FENETRE<Valeur>);
        if (voulue <= taille) return;
        taille = voulue;
        fenetre.resize(taille, vide_);
        sommes.resize(taille);
        lignes.resize(taille / 512);
    }

    std::uint64_t taille = 0;  // keys of the window, a power of two
    std::vector<Valeur> fenetre;
    std::vector<std::uint64_t> sommes;  // the packed sum of each key of the window
    // One bit per line of 8 values that received something: the gathering skips the rest.
    std::vector<std::uint64_t> lignes;
    VecteurGrandesPages<Etat> etats;  // those of the table being read

  private:
    Valeur vide_;
};

// Table j of `dep` from `suivante` (table j + 1). `Regle` says what a value is:
//   Valeur, vide() (no value yet), and combiner(cible, valeur, j, a), which merges into
//   `cible` the value of an entry of table j + 1 extended by teacher j's assignment a, and
//   returns true when the result does not fit (the table is then abandoned).
// False on such an overflow. Raises Erreur beyond the limits of `travail`; `octets` is the
// memory of the tables already built, `octets_entree` that of one entry. `table` may come with
// room reserved: given a bound on its size, it does not grow by copies.
template <typename Regle, typename Valeur = typename Regle::Valeur>
bool construire_couche(const Departement& dep, std::size_t j, const TableTriee<Valeur>& suivante,
                       const Sommes& sommes_suivante, TableTriee<Valeur>& table, Sommes& sommes,
                       Atelier<Valeur>& atelier, const Regle& regle, Travail& travail,
                       std::uint64_t octets, std::uint64_t octets_entree) {
    constexpr bool copie = Atelier<Valeur>::Etat::copie;
    auto& etats = atelier.etats;
    etats.clear();
    etats.reserve(suivante.size());
    suivante.pour_chaque([&](std::uint64_t cle, const Valeur& v) {
        const std::uint64_t somme = sommes_suivante[etats.size()];
        if constexpr (copie)
            etats.push_back({cle, (dep.effectifs - somme) | dep.hauts, somme, v});
        else
            etats.push_back({cle, (dep.effectifs - somme) | dep.hauts, somme, &v});
    });
    const auto& codes = dep.codes[j];
    const auto& paquets = dep.paquets[j];
    const ReserveEnOctets& completable = dep.reserves[j];
    const Valeur vide = Regle::vide();
    std::vector<std::size_t> curseurs(codes.size(), 0);
    table.vider();
    sommes.clear();
    const std::size_t n = etats.size();
    atelier.dimensionner(n);
    const std::uint64_t taille = atelier.taille;
    auto& fenetre = atelier.fenetre;
    auto& lignes = atelier.lignes;
    bool deborde = false;
    while (true) {
        // The next window starts at the smallest key still to come.
        std::uint64_t prochaine = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t a = 0; a < codes.size(); ++a)
            if (curseurs[a] < n) prochaine = std::min(prochaine, etats[curseurs[a]].cle + codes[a]);
        if (prochaine > dep.cle_effectifs) break;
        const std::uint64_t debut = prochaine & ~(taille - 1);
        const std::uint64_t fin = debut + taille;
        std::uint64_t etapes = lignes.size();
        for (std::size_t a = 0; a < codes.size(); ++a) {
            const std::uint64_t code = codes[a], d = paquets[a];
            std::size_t i = curseurs[a];
            etapes += 1;
            for (; i < n && etats[i].cle + code < fin; ++i) {
                const auto& e = etats[i];
                if (((e.marge - d) & dep.hauts) != dep.hauts) continue;
                const std::uint64_t place = e.cle + code - debut;
                deborde |= regle.combiner(fenetre[place], e.lue(), j, a);
                atelier.sommes[place] = e.somme + d;
                lignes[place >> 9] |= std::uint64_t{1} << ((place >> 3) & 63);
            }
            etapes += i - curseurs[a];
            curseurs[a] = i;
        }
        travail.etapes(etapes);
        for (std::size_t w = 0; w < lignes.size(); ++w) {
            for (std::uint64_t bits = lignes[w]; bits != 0; bits &= bits - 1) {
                const std::size_t ligne = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                for (std::size_t p = ligne * 8; p < ligne * 8 + 8; ++p) {
                    if (fenetre[p] == vide) continue;
                    if (!completable.contient(dep.effectifs - atelier.sommes[p])) {
                        fenetre[p] = vide;
                        continue;
                    }
                    table.ajouter_a_la_fin(debut + p, std::exchange(fenetre[p], vide));
                    sommes.push_back(atelier.sommes[p]);
                }
            }
            lignes[w] = 0;
        }
        if (deborde) return false;
        travail.memoire(octets + table.size() * octets_entree);
    }
    table.ajuster();
    grandes_pages::ajuster(sommes);
    return true;
}

}  // namespace moteur::fenetres

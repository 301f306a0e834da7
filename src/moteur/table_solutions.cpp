#include "moteur/table_solutions.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "moteur/comptes_fixes.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/table_comptes.h"

namespace moteur {

namespace {

// The teachers are taken in the order of the canonical key. What matters of the assignments of
// the teachers from depth j on is their sum per level: tables_[j] gives, for each such sum that
// the first j teachers could still complete, the number of ways to reach it. The tables are
// built from the last teacher up (each from the next), so the number of solutions is the entry
// of tables_[0] for the groups to cover, and the completions of any partial distribution are
// one look-up away. Solution i is found by walking down from the first teacher, skipping whole
// branches by their counts.
//
// A sum is keyed by its counts packed into one integer (mixed radix over the groups to cover),
// or, when they do not fit, kept as they are. Packed keys turn adding an assignment into adding
// a constant, so that a table can be gathered in order, window by window (see
// construire_par_fenetres); otherwise it goes through a hash table.
//
// The counts are exact. They are first kept in 64 bits, then in 128, 256 and 512 bits, and only
// when a sum overflows that too in a number of any size: most departments fit in 64 bits, and
// fixed widths are compact and much faster than numbers of any size. An overflow stops the
// tables at once and they are built again one width up.
//
// The work is bounded: a search whose tables would take more than LimitesComptage allows is
// refused with a clear message instead of running for minutes or exhausting memory.

using comptes::ajouter;
using comptes::depuis_nombre;
using comptes::en_nombre;

// Packed keys gathered at a time: 32 Ki counts, 256 KiB, held in cache.
constexpr std::uint64_t TAILLE_FENETRE = std::uint64_t{1} << 15;
// A step through a hash table costs about as much as this many steps through a window.
constexpr std::uint64_t COUT_HACHAGE = 8;

// What the tables have used so far, against the limits.
class Travail {
  public:
    explicit Travail(LimitesComptage limites) : limites_(limites) {}

    void etapes(std::uint64_t n) {
        etapes_ += n;
        if (etapes_ > limites_.etapes)
            refuser("plus de " + nombres::entier(static_cast<std::int64_t>(limites_.etapes)) +
                    " étapes de calcul");
    }
    void memoire(std::uint64_t octets) const {
        if (octets > limites_.octets)
            refuser("plus de " +
                    nombres::entier(static_cast<std::int64_t>((limites_.octets + MIO - 1) / MIO)) +
                    " Mo de mémoire");
    }

  private:
    static constexpr std::uint64_t MIO = std::uint64_t{1} << 20;

    [[noreturn]] static void refuser(const std::string& quoi) {
        throw Erreur("Recherche trop vaste pour être menée à bien (" + quoi +
                     ") : ajoutez des contraintes ou vérifiez les groupes et les maxima des "
                     "niveaux.");
    }

    LimitesComptage limites_;
    std::uint64_t etapes_ = 0;
};

// Memory of one entry of a table: its key and its count (for Nombre, with its digits).
template <typename Cle, typename Compte>
constexpr std::uint64_t OCTETS_ENTREE = sizeof(Cle) + sizeof(Compte) +
                                        (std::is_same_v<Compte, Nombre> ? 32 : 0);

struct CodeEntier {
    using Cle = std::uint64_t;
    template <typename Compte>
    using Table = TableTriee<Compte>;
    template <typename Compte>
    using Accumulateur = TableComptes<Compte>;
    std::vector<std::uint64_t> poids;     // per level
    std::vector<std::int64_t> bases;      // groups to cover + 1, per level
    std::vector<std::vector<Cle>> codes;  // per teacher and assignment
    Cle cle_effectifs = 0;

    Cle zero() const { return 0; }
    Cle ajouter(Cle cle, std::size_t j, std::size_t a, const std::vector<std::int64_t>&) const {
        return cle + codes[j][a];
    }
    // The key of the groups still to cover when `cle` is the key of those given out.
    Cle complement(Cle cle, const std::vector<std::int64_t>&) const { return cle_effectifs - cle; }
    void decoder(Cle cle, std::vector<std::int64_t>& sommes) const {
        for (std::size_t n = 0; n < sommes.size(); ++n)
            sommes[n] =
                static_cast<std::int64_t>((cle / poids[n]) % static_cast<std::uint64_t>(bases[n]));
    }
    template <typename Compte>
    static Table<Compte> unite() {
        Table<Compte> t;
        t.ajouter_a_la_fin(0, Compte(1));
        return t;
    }
    template <typename Compte>
    static Table<Compte> finaliser(const Accumulateur<Compte>& acc) {
        std::vector<std::pair<Cle, const Compte*>> entrees;
        entrees.reserve(acc.size());
        acc.pour_chaque([&](Cle c, const Compte& n) { entrees.emplace_back(c, &n); });
        std::sort(entrees.begin(), entrees.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Table<Compte> t;
        for (const auto& [c, n] : entrees) t.ajouter_a_la_fin(c, *n);
        return t;
    }
};

struct CodeVecteur {
    using Cle = std::vector<std::int64_t>;
    template <typename Compte>
    using Table = TableComptesVecteurs<Compte>;
    template <typename Compte>
    using Accumulateur = TableComptesVecteurs<Compte>;
    std::vector<std::int64_t> effectifs;

    Cle zero() const { return Cle(effectifs.size(), 0); }
    Cle ajouter(const Cle&, std::size_t, std::size_t, const std::vector<std::int64_t>& s) const {
        return s;
    }
    Cle complement(const Cle&, const std::vector<std::int64_t>& u) const {
        Cle reste(u.size());
        for (std::size_t n = 0; n < u.size(); ++n) reste[n] = effectifs[n] - u[n];
        return reste;
    }
    void decoder(const Cle& cle, std::vector<std::int64_t>& sommes) const { sommes = cle; }
    template <typename Compte>
    Table<Compte> unite() const {
        Table<Compte> t;
        t.case_de(zero()) = 1;
        return t;
    }
    template <typename Compte>
    static Table<Compte> finaliser(Accumulateur<Compte> acc) {
        return acc;
    }
};

// What the teachers from some depth on (or before it) can take, per level and in all.
struct Capacite {
    std::vector<std::int64_t> min, max;
    std::int64_t min_total = 0, max_total = 0;

    bool contient(const std::vector<std::int64_t>& v) const {
        std::int64_t total = 0;
        for (std::size_t n = 0; n < v.size(); ++n) {
            if (v[n] < min[n] || v[n] > max[n]) return false;
            total += v[n];
        }
        return min_total <= total && total <= max_total;
    }
};

// Counts below 128 packed one byte per level. With the room left per level packed the same way
// and every byte's high bit set, whether each count of an assignment fits is one subtraction:
// no byte borrows from the next, and a byte keeps its high bit exactly when its count fits.
constexpr std::uint64_t BITS_HAUTS = 0x8080808080808080ull;

std::uint64_t paquet(const std::vector<std::int64_t>& valeurs, std::uint64_t hauts) {
    std::uint64_t p = 0;
    for (std::size_t n = 0; n < valeurs.size(); ++n)
        p |= static_cast<std::uint64_t>(valeurs[n]) << (8 * n);
    return p | hauts;
}

// What the teachers before some depth can take, for groups packed one byte per level (below 128).
class ReserveEnOctets {
  public:
    ReserveEnOctets(const Capacite& c, std::uint64_t hauts) : hauts_(hauts) {
        std::vector<std::int64_t> bas(c.min.size()), haut(c.max.size());
        for (std::size_t n = 0; n < bas.size(); ++n) {
            jamais_ = jamais_ || c.min[n] > 127;
            bas[n] = std::min<std::int64_t>(c.min[n], 127);
            haut[n] = std::min<std::int64_t>(c.max[n], 127);
        }
        bas_ = paquet(bas, 0);
        haut_ = paquet(haut, 0);
        min_total_ = c.min_total;
        max_total_ = c.max_total;
    }

    bool contient(std::uint64_t reste) const {
        if (jamais_) return false;
        if ((((reste | hauts_) - bas_) & hauts_) != hauts_) return false;
        if ((((haut_ | hauts_) - reste) & hauts_) != hauts_) return false;
        // Sum of the bytes: pairs into 16-bit lanes, then the four lanes.
        const std::uint64_t paires =
            (reste & 0x00FF00FF00FF00FFull) + ((reste >> 8) & 0x00FF00FF00FF00FFull);
        const auto total = static_cast<std::int64_t>((paires * 0x0001000100010001ull) >> 48);
        return min_total_ <= total && total <= max_total_;
    }

  private:
    std::uint64_t hauts_, bas_ = 0, haut_ = 0;
    std::int64_t min_total_ = 0, max_total_ = 0;
    bool jamais_ = false;
};

template <typename Code, typename Compte>
class SourceRecherche final : public ListeSolutions::Source {
    using Cle = typename Code::Cle;
    using Table = typename Code::template Table<Compte>;

  public:
    SourceRecherche(DonneesSolutions donnees, Code code)
        : d_(std::move(donnees)), code_(std::move(code)) {}

    // Builds the tables; false when a count overflows `Compte`. `par_fenetres`: the tables are
    // gathered in windows of packed keys (integer keys only). Raises Erreur beyond the limits.
    bool compter(bool par_fenetres, Travail& travail) {
        travail_ = &travail;
        preparer_capacites();
        const std::size_t k = nb_enseignants();
        tables_.resize(k + 1);
        tables_[k] = code_.template unite<Compte>();
        bool deborde = false;
        if constexpr (std::is_same_v<Code, CodeEntier>) {
            if (par_fenetres) {
                deborde = !construire_par_fenetres();
            } else {
                for (std::size_t j = k; j-- > 0 && !deborde;) deborde = !construire_par_hachage(j);
            }
        } else {
            (void)par_fenetres;
            for (std::size_t j = k; j-- > 0 && !deborde;) deborde = !construire_par_hachage(j);
        }
        if (deborde) return false;
        total_ = completions(0, code_.zero(), std::vector<std::int64_t>(d_.niveaux.size(), 0));
        taille_ = en_nombre(total_);
        return true;
    }

    Nombre taille() const override { return taille_; }

    Solution solution(const Nombre& numero) const override {
        if (numero < 0 || numero >= taille_)
            throw std::out_of_range("indice de solution hors limites");
        const Compte index = depuis_nombre<Compte>(numero);
        if (dernier_ && index == dernier_->index + 1)
            avancer(*dernier_);
        else if (!dernier_ || index != dernier_->index)
            dernier_ = chemin(index);
        Solution sol;
        for (std::size_t j = 0; j < nb_enseignants(); ++j) {
            const auto& d = d_.affectations[j][dernier_->choix[j]];
            AffectationEnseignant& grp = sol[d_.enseignants[j]];
            for (std::size_t n = 0; n < d_.niveaux.size(); ++n) grp[d_.niveaux[n]] = d[n];
        }
        return sol;
    }

  private:
    std::size_t nb_enseignants() const { return d_.enseignants.size(); }

    // avant_[j]: what the teachers before depth j can take, per level and in all.
    void preparer_capacites() {
        const std::size_t k = nb_enseignants(), l = d_.niveaux.size();
        avant_.assign(k + 1,
                      Capacite{std::vector<std::int64_t>(l, 0), std::vector<std::int64_t>(l, 0)});
        for (std::size_t j = 0; j < k; ++j) {
            Capacite& c = avant_[j + 1];
            c = avant_[j];
            std::int64_t petit_total = std::numeric_limits<std::int64_t>::max(), grand_total = 0;
            for (std::size_t n = 0; n < l; ++n) {
                std::int64_t petit = std::numeric_limits<std::int64_t>::max(), grand = 0;
                for (const auto& d : d_.affectations[j]) {
                    petit = std::min(petit, d[n]);
                    grand = std::max(grand, d[n]);
                }
                c.min[n] += petit;
                c.max[n] += grand;
            }
            for (const auto& d : d_.affectations[j]) {
                std::int64_t somme = 0;
                for (std::int64_t x : d) somme += x;
                petit_total = std::min(petit_total, somme);
                grand_total = std::max(grand_total, somme);
            }
            c.min_total += petit_total;
            c.max_total += grand_total;
        }
    }

    // Whether the teachers before depth j could cover what the sum `s` leaves.
    bool completable(std::size_t j, const std::vector<std::int64_t>& s,
                     std::vector<std::int64_t>& reste) const {
        for (std::size_t n = 0; n < s.size(); ++n) reste[n] = d_.effectifs[n] - s[n];
        return avant_[j].contient(reste);
    }

    // tables_[j] from tables_[j + 1], through a hash table; false when a count overflows.
    bool construire_par_hachage(std::size_t j) {
        const std::size_t l = d_.niveaux.size();
        typename Code::template Accumulateur<Compte> acc;
        std::vector<std::int64_t> s(l), suivante(l), reste(l);
        const auto& liste = d_.affectations[j];
        bool deborde = false;
        tables_[j + 1].pour_chaque([&](const Cle& cle, const Compte& n) {
            travail_->etapes(COUT_HACHAGE * liste.size());
            travail_->memoire(octets_ + acc.size() * OCTETS_ENTREE<Cle, Compte>);
            code_.decoder(cle, s);
            for (std::size_t a = 0; a < liste.size(); ++a) {
                bool tient = true;
                for (std::size_t v = 0; v < l && tient; ++v) {
                    suivante[v] = s[v] + liste[a][v];
                    tient = suivante[v] <= d_.effectifs[v];
                }
                if (!tient || !completable(j, suivante, reste)) continue;
                deborde |= ajouter(acc.case_de(code_.ajouter(cle, j, a, suivante)), n);
            }
        });
        if (deborde) return false;
        tables_[j] = Code::finaliser(std::move(acc));
        octets_ += tables_[j].size() * OCTETS_ENTREE<Cle, Compte>;
        return true;
    }

    // Every table, gathered window by window of packed keys in a small dense array. For each
    // assignment, the sums of the next table that land in the window are a run of that (sorted)
    // table, so each window is filled by sequential sweeps and stays in cache, and it comes out
    // sorted. False when a count overflows.
    bool construire_par_fenetres() {
        const std::size_t k = nb_enseignants(), l = d_.niveaux.size();
        const std::uint64_t hauts =
            l == 8 ? BITS_HAUTS : BITS_HAUTS & ((std::uint64_t{1} << (8 * l)) - 1);
        const std::uint64_t effectifs = paquet(d_.effectifs, 0);
        std::vector<Compte> fenetre(TAILLE_FENETRE, Compte(0));
        // The packed sum of each key of the window, so that no key has to be decoded.
        std::vector<std::uint64_t> sommes_fenetre(TAILLE_FENETRE, 0);
        // One bit per line of 8 counts that received something: the gathering skips the rest.
        std::vector<std::uint64_t> lignes(TAILLE_FENETRE / 512, 0);
        // One entry of the next table, with its packed sum and the room it leaves.
        struct Etat {
            std::uint64_t cle, marge, somme;
            const Compte* compte;
        };
        std::vector<Etat> etats;
        std::vector<std::uint64_t> sommes{0}, sommes_suivantes;
        std::vector<std::size_t> curseurs;
        for (std::size_t j = k; j-- > 0;) {
            const Table& source = tables_[j + 1];
            etats.clear();
            etats.reserve(source.size());
            source.pour_chaque([&](std::uint64_t cle, const Compte& n) {
                const std::uint64_t somme = sommes[etats.size()];
                etats.push_back({cle, (effectifs - somme) | hauts, somme, &n});
            });
            const auto& liste = d_.affectations[j];
            const auto& codes = code_.codes[j];
            std::vector<std::uint64_t> paquets(liste.size());
            for (std::size_t a = 0; a < liste.size(); ++a) paquets[a] = paquet(liste[a], 0);
            const ReserveEnOctets completable(avant_[j], hauts);
            curseurs.assign(liste.size(), 0);
            sommes_suivantes.clear();
            Table& table = tables_[j];
            const std::size_t n = etats.size();
            bool deborde = false;
            while (true) {
                // The next window starts at the smallest key still to come.
                std::uint64_t prochaine = std::numeric_limits<std::uint64_t>::max();
                for (std::size_t a = 0; a < liste.size(); ++a)
                    if (curseurs[a] < n)
                        prochaine = std::min(prochaine, etats[curseurs[a]].cle + codes[a]);
                if (prochaine > code_.cle_effectifs) break;
                const std::uint64_t debut = prochaine & ~(TAILLE_FENETRE - 1);
                const std::uint64_t fin = debut + TAILLE_FENETRE;
                std::uint64_t etapes = lignes.size();
                for (std::size_t a = 0; a < liste.size(); ++a) {
                    const std::uint64_t code = codes[a], d = paquets[a];
                    std::size_t i = curseurs[a];
                    etapes += 1;
                    for (; i < n && etats[i].cle + code < fin; ++i) {
                        const Etat& e = etats[i];
                        if (((e.marge - d) & hauts) != hauts) continue;
                        const std::uint64_t place = e.cle + code - debut;
                        deborde |= ajouter(fenetre[place], *e.compte);
                        sommes_fenetre[place] = e.somme + d;
                        lignes[place >> 9] |= std::uint64_t{1} << ((place >> 3) & 63);
                    }
                    etapes += i - curseurs[a];
                    curseurs[a] = i;
                }
                travail_->etapes(etapes);
                for (std::size_t w = 0; w < lignes.size(); ++w) {
                    for (std::uint64_t bits = lignes[w]; bits != 0; bits &= bits - 1) {
                        const std::size_t ligne =
                            w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                        for (std::size_t p = ligne * 8; p < ligne * 8 + 8; ++p) {
                            if (fenetre[p] == 0) continue;
                            if (!completable.contient(effectifs - sommes_fenetre[p])) {
                                fenetre[p] = 0;
                                continue;
                            }
                            table.ajouter_a_la_fin(debut + p, std::exchange(fenetre[p], Compte(0)));
                            sommes_suivantes.push_back(sommes_fenetre[p]);
                        }
                    }
                    lignes[w] = 0;
                }
                if (deborde) return false;
                travail_->memoire(octets_ + table.size() * OCTETS_ENTREE<Cle, Compte>);
            }
            octets_ += table.size() * OCTETS_ENTREE<Cle, Compte>;
            table.ajuster();
            std::swap(sommes, sommes_suivantes);
        }
        return true;
    }

    bool prend(const std::vector<std::int64_t>& u, const std::vector<std::int64_t>& d) const {
        for (std::size_t n = 0; n < u.size(); ++n)
            if (d[n] > d_.effectifs[n] - u[n]) return false;
        return true;
    }

    // Completions of a partial distribution of the teachers before depth j that gave out `u`.
    Compte completions(std::size_t j, const Cle& cle, const std::vector<std::int64_t>& u) const {
        const Compte* n = tables_[j].chercher(code_.complement(cle, u));
        return n ? *n : Compte(0);
    }

    // The path to one solution: each teacher's choice, and the groups given out and the state
    // key before each teacher.
    struct Chemin {
        Compte index = 0;
        std::vector<std::size_t> choix;
        std::vector<std::vector<std::int64_t>> donnes;
        std::vector<Cle> cles;
    };

    // Walks down from the first teacher, skipping whole branches by their counts.
    Chemin chemin(Compte index) const {
        const std::size_t k = nb_enseignants();
        Chemin c;
        c.index = index;
        c.choix.assign(k, 0);
        c.donnes.assign(k + 1, std::vector<std::int64_t>(d_.niveaux.size(), 0));
        c.cles.assign(k + 1, code_.zero());
        for (std::size_t j = 0; j < k; ++j) {
            const auto& liste = d_.affectations[j];
            for (std::size_t a = 0; a < liste.size(); ++a) {
                if (!prendre(c, j, a)) continue;
                const Compte n = completions(j + 1, c.cles[j + 1], c.donnes[j + 1]);
                if (index < n) break;
                index -= n;
            }
        }
        return c;
    }

    // Gives teacher j its assignment a on the path, when it fits what is left.
    bool prendre(Chemin& c, std::size_t j, std::size_t a) const {
        const auto& d = d_.affectations[j][a];
        if (!prend(c.donnes[j], d)) return false;
        for (std::size_t n = 0; n < d.size(); ++n) c.donnes[j + 1][n] = c.donnes[j][n] + d[n];
        c.choix[j] = a;
        c.cles[j + 1] = code_.ajouter(c.cles[j], j, a, c.donnes[j + 1]);
        return true;
    }

    // The first completion from teacher j on, with j's choice from `debut` on.
    bool premiere_depuis(Chemin& c, std::size_t j, std::size_t debut) const {
        const auto& liste = d_.affectations[j];
        for (std::size_t a = debut; a < liste.size(); ++a) {
            if (!prendre(c, j, a) || completions(j + 1, c.cles[j + 1], c.donnes[j + 1]) == 0)
                continue;
            return j + 1 == nb_enseignants() || premiere_depuis(c, j + 1, 0);
        }
        return false;
    }

    // The next solution in order: the deepest teacher that can move to a later choice does,
    // and every teacher after it takes its first.
    void avancer(Chemin& c) const {
        for (std::size_t j = nb_enseignants(); j-- > 0;) {
            if (premiere_depuis(c, j, c.choix[j] + 1)) {
                ++c.index;
                return;
            }
        }
        throw std::logic_error("pas de solution suivante");
    }

    DonneesSolutions d_;
    Code code_;
    std::vector<Capacite> avant_;
    std::vector<Table> tables_;
    Compte total_ = 0;
    Nombre taille_;
    Travail* travail_ = nullptr;  // while the tables are built
    std::uint64_t octets_ = 0;    // of the tables built
    // The path of the solution given last: solutions are mostly asked for in order (a window,
    // a report), and the next one differs in its last teachers only. Not thread-safe, like the
    // rest of the engine.
    mutable std::optional<Chemin> dernier_;
};

// A list with no solution.
class SourceVide final : public ListeSolutions::Source {
  public:
    Nombre taille() const override { return 0; }
    Solution solution(const Nombre&) const override {
        throw std::out_of_range("indice de solution hors limites");
    }
};

// The list, with counts in the narrowest of the types that holds them.
template <typename Code, typename Compte, typename... PlusLarges>
ListeSolutions compter(const DonneesSolutions& donnees, const Code& code, bool par_fenetres,
                       Travail& travail) {
    {
        auto source = std::make_shared<SourceRecherche<Code, Compte>>(donnees, code);
        if (source->compter(par_fenetres, travail)) return ListeSolutions(std::move(source));
    }
    if constexpr (sizeof...(PlusLarges) > 0) {
        return compter<Code, PlusLarges...>(donnees, code, par_fenetres, travail);
    } else {
        throw std::logic_error("dépassement d'un nombre de taille quelconque");
    }
}

template <typename Code>
ListeSolutions compter(const DonneesSolutions& donnees, const Code& code, bool par_fenetres,
                       LimitesComptage limites) {
    Travail travail(limites);
    return compter<Code, std::uint64_t, comptes::Entier128, comptes::Mots<4>, comptes::Mots<8>,
                   Nombre>(donnees, code, par_fenetres, travail);
}

}  // namespace

ListeSolutions construire_liste_solutions(DonneesSolutions donnees, LimitesComptage limites) {
    // Ascending counts make the walk follow the canonical order; a teacher's assignments are
    // distinct, but a caller may pass repeats.
    for (auto& liste : donnees.affectations) {
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    }
    const std::size_t l = donnees.niveaux.size();
    // An assignment beyond a level's groups never fits.
    for (auto& liste : donnees.affectations)
        std::erase_if(liste, [&](const std::vector<std::int64_t>& d) {
            for (std::size_t n = 0; n < l; ++n)
                if (d[n] < 0 || d[n] > donnees.effectifs[n]) return true;
            return false;
        });
    const auto vide = [] { return ListeSolutions(std::make_shared<const SourceVide>()); };
    for (const auto& liste : donnees.affectations)
        if (liste.empty()) return vide();
    // Groups to cover that no teacher could take leave nothing to count.
    for (std::size_t n = 0; n < l; ++n) {
        std::int64_t possible = 0;
        for (const auto& liste : donnees.affectations) {
            std::int64_t grand = 0;
            for (const auto& d : liste) grand = std::max(grand, d[n]);
            possible += grand;
        }
        if (donnees.effectifs[n] < 0 || donnees.effectifs[n] > possible) return vide();
    }

    // Mixed radix over the groups to cover, when the product stays below 2^63.
    CodeEntier code;
    std::uint64_t produit = 1;
    bool tient = true;
    for (std::size_t n = 0; n < l && tient; ++n) {
        code.poids.push_back(produit);
        code.bases.push_back(donnees.effectifs[n] + 1);
        code.cle_effectifs += static_cast<std::uint64_t>(donnees.effectifs[n]) * produit;
        tient = !__builtin_mul_overflow(
                    produit, static_cast<std::uint64_t>(donnees.effectifs[n]) + 1, &produit) &&
                produit < (std::uint64_t{1} << 63);
    }
    if (!tient) return compter(donnees, CodeVecteur{donnees.effectifs}, false, limites);
    for (const auto& liste : donnees.affectations) {
        auto& codes = code.codes.emplace_back();
        for (const auto& d : liste) {
            std::uint64_t c = 0;
            for (std::size_t n = 0; n < l; ++n)
                c += static_cast<std::uint64_t>(d[n]) * code.poids[n];
            codes.push_back(c);
        }
    }
    // Windows of packed keys: up to 8 levels of at most 127 groups (one byte per level).
    const bool par_fenetres =
        l <= 8 && std::all_of(donnees.effectifs.begin(), donnees.effectifs.end(),
                              [](std::int64_t e) { return e <= 127; });
    return compter(donnees, code, par_fenetres, limites);
}

}  // namespace moteur

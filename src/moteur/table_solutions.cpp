#include "moteur/table_solutions.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "moteur/base_mixte.h"
#include "moteur/capacites.h"
#include "moteur/comptes_fixes.h"
#include "moteur/fenetres.h"
#include "moteur/source_explorable.h"
#include "moteur/table_comptes.h"
#include "moteur/travail_comptage.h"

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
using comptes::ajouter_produit;
using comptes::depuis_nombre;
using comptes::en_nombre;

// A step through a hash table costs about as much as this many steps through a window.
constexpr std::uint64_t COUT_HACHAGE = 8;

// Memory of one entry of a table: its key and its count (for Nombre, with its digits).
template <typename Cle, typename Compte>
constexpr std::uint64_t OCTETS_ENTREE = sizeof(Cle) + sizeof(Compte) +
                                        (std::is_same_v<Compte, Nombre> ? 32 : 0);

struct CodeEntier : BaseMixte {
    using Cle = std::uint64_t;
    template <typename Compte>
    using Table = TableTriee<Compte>;
    template <typename Compte>
    using Accumulateur = CarteEntiere<Compte>;
    std::vector<std::vector<Cle>> codes;  // per teacher and assignment

    Cle zero() const { return 0; }
    Cle ajouter(Cle cle, std::size_t j, std::size_t a, const std::vector<std::int64_t>&) const {
        return cle + codes[j][a];
    }
    // The key of the groups still to cover when `cle` is the key of those given out.
    Cle complement(Cle cle, const std::vector<std::int64_t>&) const { return cle_effectifs - cle; }
    void decoder(Cle cle, std::vector<std::int64_t>& sommes) const {
        for (std::size_t n = 0; n < sommes.size(); ++n)
            sommes[n] = static_cast<std::int64_t>(chiffre(cle, n));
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
    using Table = CarteVecteur<Compte>;
    template <typename Compte>
    using Accumulateur = CarteVecteur<Compte>;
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

// A list with no solution.
class SourceVide final : public ListeSolutions::Source {
  public:
    Nombre taille() const override { return 0; }
    Solution solution(const Nombre&) const override {
        throw std::out_of_range("indice de solution hors limites");
    }
};

// The counts of the tables, summed.
template <typename Compte>
struct RegleComptes {
    using Valeur = Compte;
    static Compte vide() { return Compte(0); }
    bool combiner(Compte& cible, const Compte& n, std::size_t, std::size_t) const {
        return ajouter(cible, n);
    }
};

// The least cost of the rest and the number of ways to reach it: each assignment adds its own
// cost; equal costs add their numbers.
template <typename Compte>
struct CoutEtNombre {
    std::int64_t cout = CoutsMinimaux::INFINI;
    Compte nombre = 0;
    friend bool operator==(const CoutEtNombre&, const CoutEtNombre&) = default;
};

template <typename Compte>
struct RegleCouts {
    using Valeur = CoutEtNombre<Compte>;
    static Valeur vide() { return {}; }
    bool combiner(Valeur& cible, const Valeur& v, std::size_t j, std::size_t a) const {
        const std::int64_t cout = v.cout + (*couts)[j][a];
        if (cout > cible.cout) return false;
        if (cout < cible.cout) {
            cible = {cout, v.nombre};
            return false;
        }
        return ajouter(cible.nombre, v.nombre);
    }
    const std::vector<std::vector<std::int64_t>>* couts;
};

// Each teacher's assignments sorted (ascending counts make the walk follow the canonical
// order), without repeats (a caller may pass some), none beyond a level's groups.
void normaliser(DonneesSolutions& d) {
    for (auto& liste : d.affectations) {
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
        std::erase_if(liste, [&](const std::vector<std::int64_t>& a) {
            for (std::size_t n = 0; n < a.size(); ++n)
                if (a[n] < 0 || a[n] > d.effectifs[n]) return true;
            return false;
        });
    }
}

// Whether no solution can exist at a glance: a teacher without assignment, or groups that no
// teacher could take.
bool vide_d_emblee(const DonneesSolutions& d) {
    for (const auto& liste : d.affectations)
        if (liste.empty()) return true;
    for (std::size_t n = 0; n < d.effectifs.size(); ++n) {
        std::int64_t possible = 0;
        for (const auto& liste : d.affectations) {
            std::int64_t grand = 0;
            for (const auto& a : liste) grand = std::max(grand, a[n]);
            possible += grand;
        }
        if (d.effectifs[n] < 0 || d.effectifs[n] > possible) return true;
    }
    return false;
}

// Keys in mixed radix over the groups to cover, when they fit.
std::optional<CodeEntier> code_entier(const DonneesSolutions& d) {
    const std::optional<BaseMixte> base = BaseMixte::pour(d.effectifs);
    if (!base) return std::nullopt;
    CodeEntier code;
    static_cast<BaseMixte&>(code) = *base;
    for (const auto& liste : d.affectations) {
        auto& codes = code.codes.emplace_back();
        for (const auto& a : liste) codes.push_back(code.cle(a));
    }
    return code;
}

// Least costs read from tables gathered like the counts.
template <typename Compte>
class CoutsEnTables final : public CoutsMinimaux {
  public:
    CoutsEnTables(std::shared_ptr<const fenetres::Departement> dep,
                  std::vector<TableTriee<CoutEtNombre<Compte>>> tables)
        : dep_(std::move(dep)), tables_(std::move(tables)) {}

    std::int64_t minimum(std::size_t j, const std::vector<std::int64_t>& reste) const override {
        const CoutEtNombre<Compte>* m = tables_[j].chercher(dep_->cle(reste));
        return m ? m->cout : INFINI;
    }
    Nombre nombre_au_minimum() const override {
        const CoutEtNombre<Compte>* m = tables_[0].chercher(dep_->cle_effectifs);
        return m ? en_nombre(m->nombre) : Nombre(0);
    }

  private:
    std::shared_ptr<const fenetres::Departement> dep_;
    std::vector<TableTriee<CoutEtNombre<Compte>>> tables_;
};

template <typename Code, typename Compte>
class SourceRecherche final : public SourceExplorable,
                              public std::enable_shared_from_this<SourceRecherche<Code, Compte>> {
    using Cle = typename Code::Cle;
    using Table = typename Code::template Table<Compte>;

  public:
    SourceRecherche(DonneesSolutions donnees, Code code)
        : d_(std::move(donnees)), code_(std::move(code)), poids_(poids_heures(d_)) {}

    // Builds the tables; false when a count overflows `Compte`. `par_fenetres`: the tables are
    // gathered in windows of packed keys (integer keys only). Raises Erreur beyond the limits.
    bool compter(bool par_fenetres, Travail& travail) {
        travail_ = &travail;
        avant_ = capacites_avant(d_, poids_);
        const std::size_t k = nb_enseignants();
        if (tables_.empty()) {
            tables_.resize(k + 1);
            tables_[k] = std::make_shared<const Table>(code_.template unite<Compte>());
            complet_depuis_ = k;
        }
        bool deborde = false;
        if constexpr (std::is_same_v<Code, CodeEntier>) {
            if (par_fenetres) {
                dep_ = std::make_shared<const fenetres::Departement>(d_);
                fenetres::Sommes sommes;
                for (const std::uint64_t cle : tables_[complet_depuis_]->cles())
                    sommes.push_back(dep_->paquet_de_cle(cle));
                deborde = !construire_par_fenetres(complet_depuis_, std::move(sommes));
            } else {
                for (std::size_t j = complet_depuis_; j-- > 0 && !deborde;)
                    deborde = !construire_par_hachage(j);
            }
        } else {
            (void)par_fenetres;
            for (std::size_t j = complet_depuis_; j-- > 0 && !deborde;)
                deborde = !construire_par_hachage(j);
        }
        travail_ = nullptr;
        if (deborde) return false;
        total_ = completions(0, code_.zero(), std::vector<std::int64_t>(d_.niveaux.size(), 0));
        taille_ = en_nombre(total_);
        return true;
    }

    // Takes over the tables that a narrower count completed before it overflowed, widened:
    // compter() then goes on from there.
    template <typename Etroit>
    void reprendre(const SourceRecherche<Code, Etroit>& etroite) {
        if constexpr (std::is_same_v<Code, CodeEntier>) {
            const std::size_t k = nb_enseignants();
            tables_.assign(k + 1, nullptr);
            for (std::size_t j = etroite.complet_depuis_; j <= k; ++j) {
                Table table;
                etroite.tables_[j]->pour_chaque([&](std::uint64_t cle, const Etroit& n) {
                    table.ajouter_a_la_fin(cle, comptes::elargir<Compte>(n));
                });
                octets_ += table.size() * OCTETS_ENTREE<Cle, Compte>;
                tables_[j] = std::make_shared<const Table>(std::move(table));
            }
            complet_depuis_ = etroite.complet_depuis_;
        }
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

    // Counts, teacher by teacher, the solutions whose teacher takes an earlier assignment than
    // `choix` with the same assignments before it: solution(i) walked backwards.
    std::optional<Nombre> rang(const std::vector<std::size_t>& choix) const override {
        const std::size_t k = nb_enseignants();
        if (choix.size() != k) return std::nullopt;
        Chemin c;
        c.choix.assign(k, 0);
        c.donnes.assign(k + 1, std::vector<std::int64_t>(d_.niveaux.size(), 0));
        c.cles.assign(k + 1, code_.zero());
        Compte rang(0);
        for (std::size_t j = 0; j < k; ++j) {
            if (choix[j] >= d_.affectations[j].size()) return std::nullopt;
            for (std::size_t a = 0; a < choix[j]; ++a)
                if (prendre(c, j, a))
                    ajouter(rang, completions(j + 1, c.cles[j + 1], c.donnes[j + 1]));
            if (!prendre(c, j, choix[j])) return std::nullopt;
        }
        // Below the total, so within the width; the last table holds only the empty remainder.
        if (completions(k, c.cles[k], c.donnes[k]) == 0) return std::nullopt;
        return en_nombre(rang);
    }

    const DonneesSolutions& donnees_comptees() const override { return d_; }
    bool explorable() const override { return dep_ != nullptr; }

    std::shared_ptr<const ListeSolutions::Source> restreindre(
        const DonneesSolutions& restreintes, const LimitesComptage& limites) const override;
    std::vector<std::vector<Nombre>> par_affectation(const LimitesComptage& limites) const override;
    std::vector<std::vector<Nombre>> par_affectation_en_fenetres(
        const LimitesComptage& limites) const;
    // Gathers tables_avant_ down to depth `profondeur`; false when a count overflows.
    bool etendre_avant(std::size_t profondeur, const LimitesComptage& limites) const;
    std::shared_ptr<const CoutsMinimaux> couts_minimaux(
        const std::vector<std::vector<std::int64_t>>& couts,
        const LimitesComptage& limites) const override;

  private:
    std::size_t nb_enseignants() const { return d_.enseignants.size(); }

    // Whether the teachers before depth j could cover what the sum `s` leaves.
    bool completable(std::size_t j, const std::vector<std::int64_t>& s,
                     std::vector<std::int64_t>& reste) const {
        for (std::size_t n = 0; n < s.size(); ++n) reste[n] = d_.effectifs[n] - s[n];
        return avant_[j].contient(reste, poids_);
    }

    // tables_[j] from tables_[j + 1], through a hash table; false when a count overflows.
    bool construire_par_hachage(std::size_t j) {
        const std::size_t l = d_.niveaux.size();
        typename Code::template Accumulateur<Compte> acc;
        std::vector<std::int64_t> s(l), suivante(l), reste(l);
        const auto& liste = d_.affectations[j];
        bool deborde = false;
        tables_[j + 1]->pour_chaque([&](const Cle& cle, const Compte& n) {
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
        tables_[j] = std::make_shared<const Table>(Code::finaliser(std::move(acc)));
        octets_ += tables_[j]->size() * OCTETS_ENTREE<Cle, Compte>;
        complet_depuis_ = j;
        return true;
    }

    // The tables below depth `depuis`, gathered window by window from tables_[depuis], whose
    // entries have the packed sums `sommes`. False when a count overflows.
    bool construire_par_fenetres(std::size_t depuis, fenetres::Sommes sommes) {
        fenetres::Atelier<Compte> atelier(Compte(0));
        fenetres::Sommes sommes_suivantes;
        const RegleComptes<Compte> regle;
        for (std::size_t j = depuis; j-- > 0;) {
            Table table;
            if (!fenetres::construire_couche(*dep_, j, *tables_[j + 1], sommes, table,
                                             sommes_suivantes, atelier, regle, *travail_, octets_,
                                             OCTETS_ENTREE<Cle, Compte>))
                return false;
            octets_ += table.size() * OCTETS_ENTREE<Cle, Compte>;
            tables_[j] = std::make_shared<const Table>(std::move(table));
            complet_depuis_ = j;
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
        const Compte* n = tables_[j]->chercher(code_.complement(cle, u));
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
    std::vector<std::int64_t> poids_;  // per level, for the bound on hours
    std::vector<Capacite> avant_;
    // Shared with the restricted searches that keep the same teachers after some depth.
    std::vector<std::shared_ptr<const Table>> tables_;
    // The department as the windows see it; none when the tables go through hash tables.
    std::shared_ptr<const fenetres::Departement> dep_;
    // The ways the teachers before each depth give out each sum, gathered like the counts with
    // the teachers in reverse order, as deep as the synthesis needed them so far. A restricted
    // search shares those of the teachers up to the first one that lost assignments.
    struct TablesAvant {
        std::vector<std::shared_ptr<const TableTriee<Compte>>> tables;
        std::vector<std::shared_ptr<const fenetres::Sommes>> sommes;
    };
    mutable std::shared_ptr<TablesAvant> tables_avant_;
    mutable std::optional<std::vector<std::vector<Nombre>>> par_affectation_;
    // The search this one restricts, and the first teacher whose assignments differ from it.
    std::shared_ptr<const SourceRecherche> origine_;
    std::size_t premier_change_ = 0;
    // tables_[j] is complete for every j from this one on.
    std::size_t complet_depuis_ = 0;

    template <typename, typename>
    friend class SourceRecherche;
    Compte total_ = 0;
    Nombre taille_;
    Travail* travail_ = nullptr;  // while the tables are built
    std::uint64_t octets_ = 0;    // of the tables built
    // The path of the solution given last: solutions are mostly asked for in order (a window,
    // a report), and the next one differs in its last teachers only. Not thread-safe, like the
    // rest of the engine.
    mutable std::optional<Chemin> dernier_;
};

template <typename Code, typename Compte>
std::shared_ptr<const ListeSolutions::Source> SourceRecherche<Code, Compte>::restreindre(
    const DonneesSolutions& restreintes, const LimitesComptage& limites) const {
    DonneesSolutions d = restreintes;
    normaliser(d);
    if (vide_d_emblee(d)) return std::make_shared<const SourceVide>();
    if constexpr (std::is_same_v<Code, CodeEntier>) {
        if (dep_) {
            const std::size_t k = nb_enseignants();
            // The tables after the last teacher that lost assignments stay as they are: they
            // count the completions by the teachers after it, whatever those before take.
            std::size_t dernier = 0, premier = k;
            for (std::size_t j = k; j-- > 0;) {
                if (d.affectations[j] != d_.affectations[j]) {
                    dernier = std::max(dernier, j + 1);
                    premier = j;
                }
            }
            auto source = std::make_shared<SourceRecherche>(d, *code_entier(d));
            // The ways the teachers before the first one changed give out each sum stay too.
            source->origine_ = this->shared_from_this();
            source->premier_change_ = premier;
            source->avant_ = capacites_avant(source->d_, source->poids_);
            source->dep_ = std::make_shared<const fenetres::Departement>(source->d_);
            source->tables_ = tables_;
            fenetres::Sommes sommes;
            for (const std::uint64_t cle : tables_[dernier]->cles())
                sommes.push_back(dep_->paquet_de_cle(cle));
            Travail travail(limites);
            source->travail_ = &travail;
            // Fewer assignments never make a count larger: the width holds.
            if (!source->construire_par_fenetres(dernier, std::move(sommes)))
                throw std::logic_error("dépassement d'un compte restreint");
            source->travail_ = nullptr;
            source->total_ =
                source->completions(0, 0, std::vector<std::int64_t>(d.niveaux.size(), 0));
            source->taille_ = en_nombre(source->total_);
            if (source->taille_ == 0) return std::make_shared<const SourceVide>();
            return source;
        }
    }
    return construire_liste_solutions(std::move(d), limites).source();
}

template <typename Code, typename Compte>
std::vector<std::vector<Nombre>> SourceRecherche<Code, Compte>::par_affectation(
    const LimitesComptage& limites) const {
    if constexpr (!std::is_same_v<Code, CodeEntier>) {
        return {};
    } else {
        if (!par_affectation_) par_affectation_ = par_affectation_en_fenetres(limites);
        return *par_affectation_;
    }
}

template <typename Code, typename Compte>
std::vector<std::vector<Nombre>> SourceRecherche<Code, Compte>::par_affectation_en_fenetres(
    const LimitesComptage& limites) const {
    if (!dep_) return {};
    const std::size_t k = nb_enseignants();
    std::vector<std::vector<Nombre>> resultat(k);
    // When a restriction cuts the assignments of one teacher only, that teacher's solutions
    // for each assignment it keeps are the same as in the whole search.
    std::optional<std::size_t> seul_change;
    if (origine_) {
        std::size_t changes = 0;
        for (std::size_t j = 0; j < k; ++j) {
            if (d_.affectations[j] == origine_->d_.affectations[j]) continue;
            seul_change = j;
            ++changes;
        }
        if (changes != 1) seul_change.reset();
    }
    if (seul_change) {
        const std::size_t p = *seul_change;
        const auto& origine = origine_->par_affectation(limites);
        if (origine.empty()) {
            seul_change.reset();
        } else {
            // Both lists are sorted; the restricted one is a subset of the whole one.
            const auto& toutes = origine_->d_.affectations[p];
            std::size_t b = 0;
            for (const auto& a : d_.affectations[p]) {
                while (toutes[b] != a) ++b;
                resultat[p].push_back(origine[p][b]);
            }
        }
    }
    // Teachers with the same assignments are interchangeable: swapping theirs maps the
    // solutions onto themselves, so they share their counts. Each group is counted at its
    // first teacher, where the tables of those before are smallest.
    std::vector<std::size_t> representant(k);
    std::size_t profondeur = 0;
    for (std::size_t j = 0; j < k; ++j) {
        representant[j] = j;
        if (seul_change == j) continue;
        for (std::size_t i = 0; i < j; ++i) {
            if (representant[i] == i && d_.affectations[i] == d_.affectations[j]) {
                representant[j] = i;
                break;
            }
        }
        if (representant[j] == j && seul_change != j) profondeur = j;
    }
    if (!etendre_avant(profondeur, limites)) return {};
    const TablesAvant& avant = *tables_avant_;
    for (std::size_t j = 0; j < k; ++j) {
        if (seul_change == j) continue;
        if (representant[j] != j) {
            resultat[j] = resultat[representant[j]];
            continue;
        }
        // The solutions where j takes a: a sum s given out before j, times the completions of
        // what s and a leave by the teachers after j.
        const TableTriee<Compte>& apres = *tables_[j + 1];
        const auto& cles = avant.tables[j]->cles();
        const auto& nombres = avant.tables[j]->comptes();
        const auto& sommes = *avant.sommes[j];
        for (std::size_t a = 0; a < d_.affectations[j].size(); ++a) {
            const std::uint64_t code = dep_->codes[j][a], paquet = dep_->paquets[j][a];
            Compte total(0);
            for (std::size_t i = 0; i < cles.size(); ++i) {
                const std::uint64_t marge = (dep_->effectifs - sommes[i]) | dep_->hauts;
                if (((marge - paquet) & dep_->hauts) != dep_->hauts) continue;
                if (const Compte* n = apres.chercher(dep_->cle_effectifs - cles[i] - code))
                    ajouter_produit(total, nombres[i], *n);
            }
            resultat[j].push_back(en_nombre(total));
        }
    }
    return resultat;
}

template <typename Code, typename Compte>
bool SourceRecherche<Code, Compte>::etendre_avant(std::size_t profondeur,
                                                  const LimitesComptage& limites) const {
    if (!tables_avant_) {
        tables_avant_ = std::make_shared<TablesAvant>();
        const std::size_t communes = std::min(premier_change_, profondeur);
        if (origine_ && origine_->etendre_avant(communes, limites)) {
            for (std::size_t j = 0; j <= communes; ++j) {
                tables_avant_->tables.push_back(origine_->tables_avant_->tables[j]);
                tables_avant_->sommes.push_back(origine_->tables_avant_->sommes[j]);
            }
        } else {
            auto unite = std::make_shared<TableTriee<Compte>>();
            unite->ajouter_a_la_fin(0, Compte(1));
            tables_avant_->tables.push_back(std::move(unite));
            tables_avant_->sommes.push_back(std::make_shared<const fenetres::Sommes>(1, 0));
        }
    }
    if (tables_avant_->tables.size() > profondeur) return true;
    DonneesSolutions inverse = d_;
    std::reverse(inverse.affectations.begin(), inverse.affectations.end());
    std::reverse(inverse.enseignants.begin(), inverse.enseignants.end());
    const fenetres::Departement dep_inverse(inverse);
    const std::size_t k = nb_enseignants();
    Travail travail(limites);
    fenetres::Atelier<Compte> atelier(Compte(0));
    std::uint64_t octets = 0;
    for (std::size_t j = tables_avant_->tables.size(); j <= profondeur; ++j) {
        TableTriee<Compte> table;
        fenetres::Sommes sommes;
        if (!fenetres::construire_couche(dep_inverse, k - j, *tables_avant_->tables[j - 1],
                                         *tables_avant_->sommes[j - 1], table, sommes, atelier,
                                         RegleComptes<Compte>{}, travail, octets,
                                         OCTETS_ENTREE<Cle, Compte>))
            return false;
        octets += table.size() * OCTETS_ENTREE<Cle, Compte>;
        tables_avant_->tables.push_back(
            std::make_shared<const TableTriee<Compte>>(std::move(table)));
        tables_avant_->sommes.push_back(
            std::make_shared<const fenetres::Sommes>(std::move(sommes)));
    }
    return true;
}

template <typename Code, typename Compte>
std::shared_ptr<const CoutsMinimaux> SourceRecherche<Code, Compte>::couts_minimaux(
    const std::vector<std::vector<std::int64_t>>& couts, const LimitesComptage& limites) const {
    if (!dep_) return nullptr;
    const std::size_t k = nb_enseignants();
    using Valeur = CoutEtNombre<Compte>;
    std::vector<TableTriee<Valeur>> tables(k + 1);
    tables[k].ajouter_a_la_fin(0, Valeur{0, Compte(1)});
    fenetres::Sommes sommes{0}, sommes_suivantes;
    Travail travail(limites);
    fenetres::Atelier<Valeur> atelier(Valeur{});
    const RegleCouts<Compte> regle{&couts};
    std::uint64_t octets = 0;
    for (std::size_t j = k; j-- > 0;) {
        // The same states as the counts.
        tables[j].reserver(tables_[j]->size());
        // The numbers at the least cost never exceed the counts, which fit.
        fenetres::construire_couche(*dep_, j, tables[j + 1], sommes, tables[j], sommes_suivantes,
                                    atelier, regle, travail, octets, sizeof(Cle) + sizeof(Valeur));
        octets += tables[j].size() * (sizeof(Cle) + sizeof(Valeur));
        std::swap(sommes, sommes_suivantes);
    }
    return std::make_shared<const CoutsEnTables<Compte>>(dep_, std::move(tables));
}

// The list, with counts in the narrowest of the types that holds them: when a count overflows,
// the tables completed so far are widened and the count goes on one width up.
template <typename Code, typename Etroit, typename Compte, typename... PlusLarges>
ListeSolutions compter(const DonneesSolutions& donnees, const Code& code, bool par_fenetres,
                       Travail& travail, std::shared_ptr<SourceRecherche<Code, Etroit>> etroite) {
    auto source = std::make_shared<SourceRecherche<Code, Compte>>(donnees, code);
    if (etroite) {
        source->reprendre(*etroite);
        etroite.reset();
    }
    if (source->compter(par_fenetres, travail)) return ListeSolutions(std::move(source));
    if constexpr (sizeof...(PlusLarges) > 0) {
        return compter<Code, Compte, PlusLarges...>(donnees, code, par_fenetres, travail,
                                                    std::move(source));
    } else {
        throw std::logic_error("dépassement d'un nombre de taille quelconque");
    }
}

template <typename Code>
ListeSolutions compter(const DonneesSolutions& donnees, const Code& code, bool par_fenetres,
                       LimitesComptage limites) {
    Travail travail(limites);
    return compter<Code, std::uint64_t, std::uint64_t, comptes::Entier128, comptes::Mots<4>,
                   comptes::Mots<8>, Nombre>(donnees, code, par_fenetres, travail, nullptr);
}

}  // namespace

ListeSolutions construire_liste_solutions(DonneesSolutions donnees, LimitesComptage limites) {
    normaliser(donnees);
    if (vide_d_emblee(donnees)) return ListeSolutions(std::make_shared<const SourceVide>());
    const std::optional<CodeEntier> code = code_entier(donnees);
    if (!code) return compter(donnees, CodeVecteur{donnees.effectifs}, false, limites);
    return compter(donnees, *code, fenetres::Departement::convient(donnees), limites);
}

}  // namespace moteur

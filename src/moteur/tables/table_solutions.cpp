#include "moteur/tables/table_solutions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "moteur/tables/comptes_fixes.h"
#include "moteur/tables/couches.h"
#include "moteur/tables/donnees.h"
#include "moteur/tables/region_couts.h"
#include "moteur/tables/source_explorable.h"
#include "moteur/tables/tables_couts.h"
#include "moteur/tables/travail_comptage.h"

namespace moteur {

namespace {

// The teachers are taken in the order of the canonical key. Table j gives, for each remainder
// that the teachers from j on are to cover (in canonical form, see tables/symetries.h), the
// number of ways they cover it exactly: the number of solutions is the entry of table 0 for the
// groups to cover, and the completions of any partial distribution are one look-up away.
// Solution i is found by walking down from the first teacher, skipping whole branches by their
// counts. The tables come from the one builder (tables/couches.h).
//
// The counts are exact. They are first kept in 64 bits, then in 128, 256 and 512 bits, and only
// when a sum overflows that too in a number of any size: most departments fit in 64 bits, and
// fixed widths are compact and much faster than numbers of any size. On an overflow the tables
// already built are widened and the count goes on one width up.
//
// The work is bounded: a search whose tables would take more than LimitesComptage allows is
// refused with a clear message instead of running for minutes or exhausting memory. A stop
// asked for (LimitesComptage::arret) ends it at its next steps, with Annulation.

// The limits of a question asked of tables already counted: the caller's, without the budget
// of a first count (the tables are there: no depth-first search takes over).
LimitesComptage sans_budget(LimitesComptage limites) {
    limites.budget_etapes = 0;
    limites.budget_octets = 0;
    return limites;
}

using comptes::ajouter;
using comptes::ajouter_produit;
using comptes::depuis_nombre;
using comptes::en_nombre;
using tables::Classes;
using tables::Espace;
using tables::Etats;
using tables::normaliser;
using tables::source_vide;
using tables::symetries_de;
using tables::vide_d_emblee;

// The counts of the tables, summed.
template <typename Compte>
struct RegleComptes {
    using Valeur = Compte;
    static constexpr bool LIT_AFFECTATION = false;
    static Compte vide() { return Compte(0); }
    bool combiner(Compte& cible, const Compte& n, std::size_t, std::size_t, std::uint64_t m) const {
        return m == 1 ? ajouter(cible, n) : comptes::ajouter_multiple(cible, n, m);
    }
};

// The most memory the states and links of a count may take to be kept for the pins (the links
// themselves stop at LimitesComptage::octets_liens, 128 MiB by default).
constexpr std::uint64_t OCTETS_COUCHES_GARDEES = std::uint64_t{256} << 20;

// The most finer states a sort builds the tables of all of them for, when many solutions tie
// (about a second's work).
constexpr double ETATS_FINS_TOUS = 2e7;

template <typename Ops, typename Compte>
class SourceTables final : public SourceExplorable,
                           public std::enable_shared_from_this<SourceTables<Ops, Compte>> {
    using Cle = typename Ops::Cle;
    using Table = tables::Table<Ops, Compte>;

  public:
    SourceTables(DonneesSolutions donnees, std::shared_ptr<const Espace<Ops>> espace)
        : d_(std::move(donnees)), espace_(std::move(espace)) {}

    // Builds the tables below depth `depuis` (those from `depuis` on are given); false when a
    // count overflows `Compte`, then the work done is kept for a wider count (reprendre).
    // Raises Erreur beyond the limits.
    bool compter(Travail& travail, std::size_t depuis) {
        const std::size_t k = nb_enseignants();
        if (tables_.empty()) {
            tables_.resize(k + 1);
            auto unite = std::make_shared<Table>();
            bool nouveau = false;
            unite->case_de(espace_->ops().zero(), nouveau) = Compte(1);
            tables_[k] = std::move(unite);
            depuis = k;
        }
        if (!couches_) {
            auto couches = std::make_shared<tables::Couches<Ops>>();
            Etats<Ops> depart;
            if (espace_->contient(0, espace_->depart()))
                depart.push_back(espace_->canonique(0, espace_->depart()));
            if (depuis > 0) {
                couches->etats = tables::etats_atteints(
                    *espace_, 0, std::move(depart), depuis - 1,
                    [](std::size_t, const Cle&) { return true; }, travail, octets_, &couches->liens,
                    travail.octets_liens());
            }
            couches_ = std::move(couches);
            a_tirer_ = depuis;
        }
        // The memory held while the values come up: the tables, and the layers' states and
        // links.
        const std::uint64_t octets_couches = couches_->octets();
        std::uint64_t octets = octets_ + octets_couches;
        const bool tires = tables::tirer_couches(*espace_, couches_->etats, couches_->liens,
                                                 tables_, a_tirer_, RegleComptes<Compte>{}, travail,
                                                 octets, comptes::OCTETS_HORS_CASE<Compte>,
                                                 reessayer_.empty() ? nullptr : &reessayer_);
        octets_ = octets - octets_couches;
        if (!tires) return false;
        // The whole search keeps its layers for the pins, unless they are too large to keep
        // beside the tables; a pinned search lets go of those it borrowed.
        if (origine_ || couches_->octets() > OCTETS_COUCHES_GARDEES) couches_.reset();
        reessayer_.clear();
        total_ = completions(0, espace_->depart());
        taille_ = en_nombre(total_);
        return true;
    }

    // Takes over the states and the tables that a narrower count completed before it
    // overflowed, widened (see tables::elargir_tables): compter() then goes on from there.
    template <typename Etroit>
    void reprendre(SourceTables<Ops, Etroit>& etroite) {
        couches_ = std::move(etroite.couches_);
        reessayer_ = std::move(etroite.reessayer_);
        a_tirer_ = etroite.a_tirer_;
        octets_ = etroite.octets_;
        tables_ = tables::elargir_tables<Compte, Ops>(
            etroite.tables_, a_tirer_, [](const Etroit& n) { return comptes::elargir<Compte>(n); },
            octets_);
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
        return solution_des_choix(d_, dernier_->choix);
    }

    // Counts, teacher by teacher, the solutions whose teacher takes an earlier assignment than
    // `choix` with the same assignments before it: solution(i) walked backwards.
    std::optional<Nombre> rang(const std::vector<std::size_t>& choix) const override {
        const std::size_t k = nb_enseignants();
        if (choix.size() != k) return std::nullopt;
        const auto& ops = espace_->ops();
        Cle reste = espace_->depart();
        Compte rang(0);
        for (std::size_t j = 0; j < k; ++j) {
            if (choix[j] >= d_.affectations[j].size()) return std::nullopt;
            for (std::size_t a = espace_->suivant_tenant(j, reste, 0); a < choix[j];
                 a = espace_->suivant_tenant(j, reste, a + 1))
                ajouter(rang, completions(j + 1, ops.moins(reste, espace_->code(j, a))));
            if (!ops.tient(reste, espace_->code(j, choix[j]))) return std::nullopt;
            reste = ops.moins(reste, espace_->code(j, choix[j]));
        }
        // Below the total, so within the width; the last table holds only the empty remainder.
        if (completions(k, reste) == 0) return std::nullopt;
        return en_nombre(rang);
    }

    const DonneesSolutions& donnees_comptees() const override { return d_; }

    std::shared_ptr<const ListeSolutions::Source> restreindre(
        const DonneesSolutions& restreintes, const LimitesComptage& limites) const override;
    std::vector<std::vector<Nombre>> par_affectation(const LimitesComptage& limites) const override;
    std::shared_ptr<const CoutsMinimaux> couts_minimaux(
        const std::vector<std::vector<VecteurCouts>>& couts, const PartsNiveaux& parts,
        const LimitesComptage& limites) const override;

  private:
    std::size_t nb_enseignants() const { return d_.enseignants.size(); }

    // The same search with fewer assignments per teacher (normalised, some left to each), its
    // tables counted again below the last teacher that lost some.
    std::shared_ptr<const SourceTables> restreindre_par_tables(
        DonneesSolutions d, const LimitesComptage& limites) const;
    // The classes of levels of a search restricted from this one (see restreindre_par_tables).
    std::vector<Classes> classes_restreintes(const DonneesSolutions& d) const;

    // How many remainders permute the counts of `r` within its classes (as a real number: it
    // may be huge).
    double nombre_de_formes(const Classes& classes, const Cle& r) const {
        double formes = 1;
        for (const tables::Classe& classe : classes) {
            std::int64_t precedente = -1;
            double egales = 0;
            for (std::size_t i = 0; i < classe.size(); ++i) {
                const std::int64_t v = espace_->ops().valeur(r, classe[i]);
                egales = v == precedente ? egales + 1 : 1;
                formes *= static_cast<double>(i + 1) / egales;
                precedente = v;
            }
        }
        return formes;
    }

    // The ways the teachers from j on cover exactly `reste` (in any form).
    Compte completions(std::size_t j, const Cle& reste) const {
        if (!espace_->contient(j, reste)) return Compte(0);
        if (jumeau_ && j <= jumeau_->enseignant) return completions_jumelles(j, reste);
        const Compte* n = tables_[j]->chercher(espace_->canonique(j, reste));
        return n ? *n : Compte(0);
    }

    // The same, j at most the pinned teacher p of a twin search (see Jumeau): p takes one of
    // its assignments left, and the teachers from j + 1 on in the whole search cover the rest.
    Compte completions_jumelles(std::size_t j, const Cle& reste) const {
        const std::size_t p = jumeau_->enseignant;
        Compte n(0);
        for (std::size_t a = espace_->suivant_tenant(p, reste, 0); a < espace_->nb_affectations(p);
             a = espace_->suivant_tenant(p, reste, a + 1))
            ajouter(n, jumeau_->entiere->completions(
                           j + 1, espace_->ops().moins(reste, espace_->code(p, a))));
        return n;
    }

    // The same for a child in layer j (within the bounds of its teachers).
    Compte lire(std::size_t j, const Cle& enfant) const {
        const Compte* n = tables_[j]->chercher(espace_->canonique(j, enfant));
        return n ? *n : Compte(0);
    }

    // The path to one solution: each teacher's choice and the remainder before each teacher.
    struct Chemin {
        Compte index = 0;
        std::vector<std::size_t> choix;
        std::vector<Cle> restes;
    };

    // Walks down from the first teacher, skipping whole branches by their counts.
    Chemin chemin(Compte index) const {
        const std::size_t k = nb_enseignants();
        Chemin c;
        c.index = index;
        c.choix.assign(k, 0);
        c.restes.assign(k + 1, espace_->depart());
        for (std::size_t j = 0; j < k; ++j) {
            const Cle& r = c.restes[j];
            for (std::size_t a = espace_->suivant_tenant(j, r, 0); a < espace_->nb_affectations(j);
                 a = espace_->suivant_tenant(j, r, a + 1)) {
                const Cle enfant = espace_->ops().moins(r, espace_->code(j, a));
                const Compte n = completions(j + 1, enfant);
                if (index < n) {
                    c.choix[j] = a;
                    c.restes[j + 1] = enfant;
                    break;
                }
                index -= n;
            }
        }
        return c;
    }

    // The first completion from teacher j on, with j's choice from `debut` on.
    bool premiere_depuis(Chemin& c, std::size_t j, std::size_t debut) const {
        const Cle& r = c.restes[j];
        for (std::size_t a = espace_->suivant_tenant(j, r, debut); a < espace_->nb_affectations(j);
             a = espace_->suivant_tenant(j, r, a + 1)) {
            const Cle enfant = espace_->ops().moins(r, espace_->code(j, a));
            if (completions(j + 1, enfant) == 0) continue;
            c.choix[j] = a;
            c.restes[j + 1] = enfant;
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

    // The forward tables of the synthesis: avant_[j] gives, for each remainder before teacher j
    // in canonical form under the classes common to every teacher (`globales_`), the ways the
    // teachers before j leave it, summed over the remainders of that form; only remainders
    // that some solution goes through are kept. They are as deep as asked for so far.
    // With `produits`, the layers built here also sum, for each teacher j whose produits[j] is
    // sized for its assignments, the ways those before leave a remainder times the completions
    // of what each assignment leaves (see par_affectation). Returns the first layer built here
    // (`profondeur` when all were there).
    std::size_t etendre_avant(std::size_t profondeur, const LimitesComptage& limites,
                              std::vector<std::vector<Compte>>* produits = nullptr) const;

    DonneesSolutions d_;
    std::shared_ptr<const Espace<Ops>> espace_;
    // tables_[j], j = 0 … k; shared with the restricted searches that keep the same teachers
    // from j on.
    std::vector<std::shared_ptr<const Table>> tables_;
    // The states of each layer and the children of the first ones (see tables::Liens): those
    // of the layers still to pull while counting, then kept for the pins. A pinned search
    // borrows those of the whole search, and tries again the assignments of the layers whose
    // teacher it pins (`reessayer_`).
    std::shared_ptr<const tables::Couches<Ops>> couches_;
    std::vector<bool> reessayer_;
    std::size_t a_tirer_ = 0;
    mutable std::optional<typename Espace<Ops>::ClassesPretes> globales_;
    mutable std::vector<std::shared_ptr<const Table>> avant_;
    mutable std::optional<std::vector<std::vector<Nombre>>> par_affectation_;
    // The search this one restricts, and the first teacher whose assignments differ from it.
    std::shared_ptr<const SourceTables> origine_;
    std::size_t premier_change_ = 0;
    // A search pinned on one teacher p whose assignments, in the whole search, were those of
    // every teacher before it: p can swap places with any of them, so the teachers from j <= p
    // on, p pinned, complete a remainder in as many ways as p takes one of its assignments
    // left and the teachers from j + 1 on in the whole search cover the rest. Its count and
    // its solutions come from the whole search's tables, with no table of its own; the
    // questions that need its own tables count it then (`comptee_`).
    struct Jumeau {
        std::size_t enseignant = 0;
        std::shared_ptr<const SourceTables> entiere;
    };
    std::optional<Jumeau> jumeau_;
    mutable std::shared_ptr<const SourceTables> comptee_;
    // The twin search counted with tables of its own, within `limites`.
    const SourceTables& comptee(const LimitesComptage& limites) const;
    // The synthesis of a twin search whose teachers all had the same assignments.
    std::vector<std::vector<Nombre>> par_affectation_jumelle(const LimitesComptage& limites) const;

    template <typename, typename>
    friend class SourceTables;
    Compte total_ = 0;
    Nombre taille_;
    std::uint64_t octets_ = 0;  // of the tables built
    // The path of the solution given last: solutions are mostly asked for in order (a window,
    // a report), and the next one differs in its last teachers only. Not thread-safe, like the
    // rest of the engine.
    mutable std::optional<Chemin> dernier_;
};

template <typename Ops, typename Compte>
std::shared_ptr<const ListeSolutions::Source> SourceTables<Ops, Compte>::restreindre(
    const DonneesSolutions& restreintes, const LimitesComptage& limites) const {
    // A twin search restricted further is the whole search restricted so.
    if (jumeau_) return jumeau_->entiere->restreindre(restreintes, limites);
    DonneesSolutions d = restreintes;
    normaliser(d);
    if (vide_d_emblee(d)) return source_vide();
    const std::size_t k = nb_enseignants();
    std::size_t changes = 0, seul = k;
    for (std::size_t j = 0; j < k; ++j) {
        if (d.affectations[j] == d_.affectations[j]) continue;
        ++changes;
        seul = j;
    }
    // The first teacher pinned costs one layer of tables: the twin path, whose questions other
    // than the count need tables of its own, would cost more.
    const bool jumelle =
        changes == 1 && seul > 0 &&
        std::all_of(d_.affectations.begin(),
                    d_.affectations.begin() + static_cast<std::ptrdiff_t>(seul),
                    [&](const auto& liste) { return liste == d_.affectations[seul]; });
    if (jumelle) {
        auto espace = std::make_shared<const Espace<Ops>>(d, classes_restreintes(d),
                                                          espace_->ops().disposition);
        auto source = std::make_shared<SourceTables>(d, std::move(espace));
        source->origine_ = this->shared_from_this();
        source->premier_change_ = seul;
        source->jumeau_ = Jumeau{seul, this->shared_from_this()};
        source->tables_ = tables_;
        for (std::size_t j = 0; j <= seul; ++j) source->tables_[j].reset();
        // A look-up per assignment left: no table to build, but a stop asked for still holds.
        Travail travail(sans_budget(limites));
        travail.etapes(source->espace_->nb_affectations(seul));
        source->total_ = source->completions(0, source->espace_->depart());
        source->taille_ = en_nombre(source->total_);
        if (source->taille_ == 0) return source_vide();
        return source;
    }
    auto source = restreindre_par_tables(std::move(d), limites);
    if (source->taille_ == 0) return source_vide();
    return source;
}

template <typename Ops, typename Compte>
std::vector<Classes> SourceTables<Ops, Compte>::classes_restreintes(
    const DonneesSolutions& d) const {
    // The keys keep the layout of the whole search, whose tables are shared: each field has
    // room for the counts of the levels of its class there. Pinning an assignment may let the
    // teachers treat more levels alike; a class keeps only levels that share a field width.
    std::vector<Classes> classes = symetries_de(d).par_couche;
    if (!espace_->classes().empty())
        for (Classes& c : classes)
            c = tables::intersection(c, espace_->classes().back(), d.effectifs.size());
    return classes;
}

template <typename Ops, typename Compte>
std::shared_ptr<const SourceTables<Ops, Compte>> SourceTables<Ops, Compte>::restreindre_par_tables(
    DonneesSolutions d, const LimitesComptage& limites) const {
    const std::size_t k = nb_enseignants();
    // The tables after the last teacher that lost assignments stay as they are: they count the
    // completions by the teachers after it, whatever those before take.
    std::size_t dernier = 0, premier = k;
    for (std::size_t j = k; j-- > 0;) {
        if (d.affectations[j] != d_.affectations[j]) {
            dernier = std::max(dernier, j + 1);
            premier = j;
        }
    }
    std::vector<Classes> classes = classes_restreintes(d);
    // Under the same classes, the layers before the last teacher pinned hold the same states:
    // those the whole search went through (some of them may have no completion left). Their
    // values come up through the whole search's links, but at the layers of the teachers that
    // lost assignments, whose children are found again.
    const bool memes_etats =
        couches_ && couches_->etats.size() >= dernier &&
        std::equal(classes.begin(), classes.begin() + static_cast<std::ptrdiff_t>(dernier),
                   espace_->classes().begin());
    auto espace =
        std::make_shared<const Espace<Ops>>(d, std::move(classes), espace_->ops().disposition);
    auto source = std::make_shared<SourceTables>(d, std::move(espace));
    source->origine_ = this->shared_from_this();
    source->premier_change_ = premier;
    source->tables_ = tables_;
    for (std::size_t j = 0; j < dernier; ++j) source->tables_[j].reset();
    if (memes_etats) {
        source->couches_ = couches_;
        source->a_tirer_ = dernier;
        source->reessayer_.assign(k, false);
        for (std::size_t j = 0; j < k; ++j)
            source->reessayer_[j] = d.affectations[j] != d_.affectations[j];
    }
    Travail travail(sans_budget(limites));
    // Fewer assignments never make a count larger: the width holds.
    if (!source->compter(travail, dernier))
        throw std::logic_error("dépassement d'un compte restreint");
    return source;
}

template <typename Ops, typename Compte>
const SourceTables<Ops, Compte>& SourceTables<Ops, Compte>::comptee(
    const LimitesComptage& limites) const {
    if (!comptee_) comptee_ = jumeau_->entiere->restreindre_par_tables(d_, limites);
    return *comptee_;
}

template <typename Ops, typename Compte>
std::size_t SourceTables<Ops, Compte>::etendre_avant(
    std::size_t profondeur, const LimitesComptage& limites,
    std::vector<std::vector<Compte>>* produits) const {
    if (!globales_) globales_ = espace_->preparer(symetries_de(d_).globales);
    if (avant_.empty()) {
        // The teachers before the first one changed give out the same sums as in the search
        // restricted: their tables are shared when both count under the same classes.
        const std::size_t communes = std::min(premier_change_, profondeur);
        if (origine_) origine_->etendre_avant(communes, limites);
        if (origine_ && origine_->globales_->classes == globales_->classes) {
            avant_.assign(origine_->avant_.begin(),
                          origine_->avant_.begin() + static_cast<std::ptrdiff_t>(communes + 1));
        } else {
            auto depart = std::make_shared<Table>();
            if (!(total_ == Compte(0))) {
                bool nouveau = false;
                depart->case_de(espace_->canonique(*globales_, espace_->depart()), nouveau) =
                    Compte(1);
            }
            avant_.push_back(std::move(depart));
        }
    }
    Travail travail(sans_budget(limites));
    const std::size_t construite = std::min(avant_.size() - 1, profondeur);
    for (std::size_t j = construite; j < profondeur; ++j) {
        auto suivante = std::make_shared<Table>();
        std::vector<Compte>* produits_j =
            produits && !(*produits)[j].empty() ? &(*produits)[j] : nullptr;
        suivante->reserver(avant_[j]->size());
        struct Enfant {
            std::size_t a;
            Cle cle, globale;  // canonical in the count's tables and in the forward ones
        };
        std::vector<Enfant> enfants;
        avant_[j]->pour_chaque([&](const Cle& r, const Compte& f) {
            // A state's children are announced, then read: their cache misses overlap.
            enfants.clear();
            travail.etapes(espace_->pour_chaque_enfant(j, r, [&](std::size_t a, const Cle& enfant) {
                enfants.push_back(
                    {a, espace_->canonique(j + 1, enfant), espace_->canonique(*globales_, enfant)});
                tables_[j + 1]->annoncer(enfants.back().cle);
                suivante->annoncer(enfants.back().globale);
            }));
            for (const Enfant& e : enfants) {
                const Compte* n = tables_[j + 1]->chercher(e.cle);
                if (!n) continue;
                bool nouveau = false;
                // Every sum stays below the number of solutions, which fits.
                ajouter(suivante->case_de(e.globale, nouveau), f);
                if (produits_j) ajouter_produit((*produits_j)[e.a], f, *n);
            }
        });
        avant_.push_back(std::move(suivante));
    }
    return construite;
}

template <typename Ops, typename Compte>
std::vector<std::vector<Nombre>> SourceTables<Ops, Compte>::par_affectation(
    const LimitesComptage& limites) const {
    if (par_affectation_) return *par_affectation_;
    if (jumeau_) {
        const auto& toutes = jumeau_->entiere->d_.affectations;
        const bool identiques = std::all_of(toutes.begin(), toutes.end(),
                                            [&](const auto& liste) { return liste == toutes[0]; });
        par_affectation_ = identiques ? par_affectation_jumelle(limites)
                                      : comptee(limites).par_affectation(limites);
        return *par_affectation_;
    }
    const std::size_t k = nb_enseignants();
    std::vector<std::vector<Nombre>> resultat(k);
    // When a restriction cuts the assignments of one teacher only, that teacher's solutions
    // for each assignment it keeps are the same as in the whole search. `seul_change` is that
    // teacher, or k when there is none.
    std::size_t seul_change = k;
    if (origine_) {
        std::size_t changes = 0;
        for (std::size_t j = 0; j < k; ++j) {
            if (d_.affectations[j] == origine_->d_.affectations[j]) continue;
            seul_change = j;
            ++changes;
        }
        if (changes != 1) seul_change = k;
    }
    if (seul_change < k) {
        const std::size_t p = seul_change;
        const auto origine = origine_->par_affectation(limites);
        // Both lists are sorted; the restricted one is a subset of the whole one.
        const auto& toutes = origine_->d_.affectations[p];
        std::size_t b = 0;
        for (const auto& a : d_.affectations[p]) {
            while (toutes[b] != a) ++b;
            resultat[p].push_back(origine[p][b]);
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
            if (representant[i] == i && seul_change != i &&
                d_.affectations[i] == d_.affectations[j]) {
                representant[j] = i;
                break;
            }
        }
        if (representant[j] == j) profondeur = j;
    }
    // The solutions where j takes a: the ways those before leave a remainder, times the
    // completions of what a leaves by those after, summed; for the layers the forward tables
    // still lack, in the same pass that builds them.
    std::vector<std::vector<Compte>> produits(k);
    for (std::size_t j = 0; j < k; ++j)
        if (seul_change != j && representant[j] == j)
            produits[j].assign(d_.affectations[j].size(), Compte(0));
    const std::size_t construite = etendre_avant(profondeur, limites, &produits);
    Travail travail(sans_budget(limites));
    for (std::size_t j = 0; j < k; ++j) {
        if (seul_change == j) continue;
        if (representant[j] != j) {
            resultat[j] = resultat[representant[j]];
            continue;
        }
        // The layers etendre_avant built just now summed theirs already.
        if (j < construite || j >= profondeur) {
            avant_[j]->pour_chaque([&](const Cle& r, const Compte& f) {
                travail.etapes(
                    espace_->pour_chaque_enfant(j, r, [&](std::size_t a, const Cle& enfant) {
                        const Compte n = lire(j + 1, enfant);
                        if (!(n == 0)) ajouter_produit(produits[j][a], f, n);
                    }));
            });
        }
        // The forward tables lump the remainders that the levels common to every teacher
        // permute: over such a class of assignments (an orbit), the sum of these products is
        // the sum of their solutions.
        const auto& liste = d_.affectations[j];
        std::map<std::vector<std::int64_t>, std::pair<Nombre, std::size_t>> orbites;
        for (std::size_t a = 0; a < liste.size(); ++a) {
            auto& [somme, taille] = orbites[tables::canonique(globales_->classes, liste[a])];
            somme += en_nombre(produits[j][a]);
            ++taille;
        }
        for (std::size_t a = 0; a < liste.size(); ++a) {
            const auto& [somme, taille] = orbites[tables::canonique(globales_->classes, liste[a])];
            resultat[j].push_back(somme / static_cast<unsigned long>(taille));
        }
    }
    par_affectation_ = resultat;
    return resultat;
}

template <typename Ops, typename Compte>
std::vector<std::vector<Nombre>> SourceTables<Ops, Compte>::par_affectation_jumelle(
    const LimitesComptage& limites) const {
    // Every teacher had the same assignments: the solutions where p takes b are the ways the
    // k - 1 others cover the rest, those where another teacher takes a, the ways p takes one
    // of its own and the k - 2 others cover what is left.
    const std::size_t k = nb_enseignants(), p = jumeau_->enseignant;
    const SourceTables& entiere = *jumeau_->entiere;
    const auto& ops = espace_->ops();
    const Cle& depart = espace_->depart();
    Travail travail(sans_budget(limites));
    std::vector<std::vector<Nombre>> resultat(k);
    travail.etapes(espace_->nb_affectations(p));
    for (std::size_t b = 0; b < espace_->nb_affectations(p); ++b)
        resultat[p].push_back(
            ops.tient(depart, espace_->code(p, b))
                ? en_nombre(entiere.completions(1, ops.moins(depart, espace_->code(p, b))))
                : Nombre(0));
    if (k < 2) return resultat;
    const std::size_t autre = p == 0 ? 1 : 0;
    std::vector<Nombre> ligne;
    for (std::size_t a = 0; a < espace_->nb_affectations(autre); ++a) {
        travail.etapes(espace_->nb_affectations(p));
        ligne.push_back(
            ops.tient(depart, espace_->code(autre, a))
                ? en_nombre(completions_jumelles(1, ops.moins(depart, espace_->code(autre, a))))
                : Nombre(0));
    }
    for (std::size_t j = 0; j < k; ++j)
        if (j != p) resultat[j] = ligne;
    return resultat;
}

template <typename Ops, typename Compte>
std::shared_ptr<const CoutsMinimaux> SourceTables<Ops, Compte>::couts_minimaux(
    const std::vector<std::vector<VecteurCouts>>& couts, const PartsNiveaux& parts,
    const LimitesComptage& limites) const {
    if (jumeau_) return comptee(limites).couts_minimaux(couts, parts, limites);
    const std::size_t k = nb_enseignants();
    // The costs may tell levels apart that the counts do not: the tables of least costs then
    // have finer states, those of the counts' states that the costs keep apart. Their classes
    // lie within the count's (whose fields have room for the counts of each class).
    auto classes = symetries_de(d_, &couts).par_couche;
    for (std::size_t j = 0; j < classes.size() && j < espace_->classes().size(); ++j)
        classes[j] = tables::intersection(classes[j], espace_->classes()[j], d_.effectifs.size());
    if (classes != espace_->classes()) {
        // Finer states, millions of them, of which the first solutions in order go through a
        // few: the tables are built over those alone, and widened as the walk goes on.
        auto fin =
            std::make_shared<const Espace<Ops>>(d_, std::move(classes), espace_->ops().disposition);
        const auto source = this->shared_from_this();
        const auto vivant = [source](std::size_t j, const Cle& r) {
            return !(source->completions(j, r) == 0);
        };
        // When many states are on the way of the first solutions (many tie), all of them,
        // found by going down the teachers: taking them one by one costs several times as
        // much per state. Unless there are too many of them to build all: at most the number
        // of forms of each state of the count's tables.
        std::size_t etats_comptes = 0;
        double formes = 0;
        for (std::size_t j = 0; j < k; ++j) {
            etats_comptes += tables_[j]->size();
            tables_[j]->pour_chaque([&](const Cle& r, const Compte&) {
                formes += nombre_de_formes(espace_->classes()[j], r);
            });
        }
        const std::size_t seuil =
            formes > ETATS_FINS_TOUS
                ? std::numeric_limits<std::size_t>::max()
                : std::max<std::size_t>(limites.etats_region, etats_comptes / 8);
        const auto tous = [fin, vivant, source, k](Travail& travail) {
            Etats<Ops> depart;
            if (!(source->total_ == Compte(0))) depart.push_back(fin->canonique(0, fin->depart()));
            if (k == 0) return std::vector<Etats<Ops>>{};
            return tables::etats_atteints(*fin, 0, std::move(depart), k - 1, vivant, travail);
        };
        tables::BorneNiveaux niveaux(d_.affectations, d_.effectifs, fin->classes(), parts);
        return std::make_shared<const tables::CoutsBornes<Ops>>(
            fin, couts, std::move(niveaux), vivant, seuil, tous, sans_budget(limites));
    }
    Travail travail(sans_budget(limites));
    // The states that some solution goes through: those of the count's tables. The numbers at
    // the least cost never exceed the counts, which fit. Their tables are much larger than the
    // count's: noting the children on the way down would cost more memory than the second try
    // of the assignments takes time.
    std::vector<Etats<Ops>> etats(k);
    for (std::size_t j = 0; j < k; ++j) {
        etats[j].reserve(tables_[j]->size());
        tables_[j]->pour_chaque([&](const Cle& r, const Compte&) { etats[j].push_back(r); });
    }
    return tables::tables_couts<Ops>(espace_, etats, couts, travail);
}

// The list, with counts in the narrowest of the types that holds them: when a count overflows,
// the tables completed so far are widened and the count goes on one width up.
template <typename Ops, typename Etroit, typename Compte, typename... PlusLarges>
ListeSolutions compter(const DonneesSolutions& donnees,
                       const std::shared_ptr<const Espace<Ops>>& espace, Travail& travail,
                       std::shared_ptr<SourceTables<Ops, Etroit>> etroite) {
    auto source = std::make_shared<SourceTables<Ops, Compte>>(donnees, espace);
    if (etroite) {
        source->reprendre(*etroite);
        etroite.reset();
    }
    if (source->compter(travail, donnees.enseignants.size())) {
        if (source->taille() == 0) return ListeSolutions(source_vide());
        return ListeSolutions(std::move(source));
    }
    if constexpr (sizeof...(PlusLarges) > 0) {
        return compter<Ops, Compte, PlusLarges...>(donnees, espace, travail, std::move(source));
    } else {
        throw std::logic_error("dépassement d'un nombre de taille quelconque");
    }
}

template <typename Ops>
ListeSolutions compter(const DonneesSolutions& donnees, std::vector<Classes> classes,
                       const tables::Disposition& disposition, LimitesComptage limites) {
    Travail travail(limites);
    const auto espace =
        std::make_shared<const Espace<Ops>>(donnees, std::move(classes), disposition);
    using comptes::Entier128;
    using comptes::Mots;
    switch (limites.largeur_min) {
        case 64:
            return compter<Ops, std::uint64_t, std::uint64_t, Entier128, Mots<4>, Mots<8>, Nombre>(
                donnees, espace, travail, nullptr);
        case 128:
            return compter<Ops, Entier128, Entier128, Mots<4>, Mots<8>, Nombre>(donnees, espace,
                                                                                travail, nullptr);
        case 256:
            return compter<Ops, Mots<4>, Mots<4>, Mots<8>, Nombre>(donnees, espace, travail,
                                                                   nullptr);
        case 512:
            return compter<Ops, Mots<8>, Mots<8>, Nombre>(donnees, espace, travail, nullptr);
        default:
            return compter<Ops, Nombre, Nombre>(donnees, espace, travail, nullptr);
    }
}

}  // namespace

ListeSolutions construire_liste_solutions(DonneesSolutions donnees, LimitesComptage limites) {
    normaliser(donnees);
    if (vide_d_emblee(donnees)) return ListeSolutions(source_vide());
    auto classes = symetries_de(donnees).par_couche;
    const tables::Disposition disposition = tables::disposition_pour(donnees.effectifs, classes);
    try {
        if (disposition.nb_mots() == 1)
            return compter<tables::OpsMot>(donnees, classes, disposition, limites);
        return compter<tables::OpsMots>(donnees, classes, disposition, limites);
    } catch (const Travail::BudgetDepasse&) {
        return tables::liste_par_parcours(std::move(donnees), std::move(classes), disposition,
                                          limites);
    }
}

}  // namespace moteur

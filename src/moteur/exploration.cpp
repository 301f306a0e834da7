#include "moteur/exploration.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <stdexcept>
#include <type_traits>

#include "moteur/base_mixte.h"
#include "moteur/comptes_fixes.h"
#include "moteur/erreur.h"
#include "moteur/table_comptes.h"

namespace moteur {

namespace {

using Reste = std::vector<std::int64_t>;
using Affectation = std::vector<std::int64_t>;

constexpr std::int64_t INFINI = std::numeric_limits<std::int64_t>::max();

// Each teacher's candidates sorted and without repeats, and none beyond a level's groups: the
// order of the candidates is then the canonical order of the solutions.
DonneesSolutions normaliser(DonneesSolutions d) {
    for (auto& liste : d.affectations) {
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
        std::erase_if(liste, [&](const Affectation& a) {
            for (std::size_t n = 0; n < a.size(); ++n)
                if (a[n] < 0 || a[n] > d.effectifs[n]) return true;
            return false;
        });
    }
    return d;
}

bool tient(const Reste& reste, const Affectation& a) {
    for (std::size_t n = 0; n < a.size(); ++n)
        if (a[n] > reste[n]) return false;
    return true;
}

void retirer(Reste& reste, const Affectation& a) {
    for (std::size_t n = 0; n < a.size(); ++n) reste[n] -= a[n];
}

void rendre(Reste& reste, const Affectation& a) {
    for (std::size_t n = 0; n < a.size(); ++n) reste[n] += a[n];
}

Reste moins(const Reste& reste, const Affectation& a) {
    Reste r(reste);
    retirer(r, a);
    return r;
}

bool nul(const Reste& e) {
    return std::all_of(e.begin(), e.end(), [](std::int64_t v) { return v == 0; });
}

// Counts of up to 128 bits: big numbers cost an allocation and a call per operation, and many
// departments whose counts pass 64 bits stay within 128. The fixed widths and their conversion
// to Nombre are the count tables' own.
using comptes::ajouter_produit;
using comptes::en_nombre;
using comptes::Entier128;

// What the teachers from depth j on can take, per level and in all: a remainder outside these
// bounds has no completion, so the walks never enter it.
class Capacites {
  public:
    explicit Capacites(const DonneesSolutions& d) {
        const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
        min_.assign(k + 1, Reste(l, 0));
        max_.assign(k + 1, Reste(l, 0));
        min_total_.assign(k + 1, 0);
        max_total_.assign(k + 1, 0);
        possible_.assign(k + 1, true);
        for (std::size_t j = k; j-- > 0;) {
            const auto& liste = d.affectations[j];
            possible_[j] = possible_[j + 1] && !liste.empty();
            if (!possible_[j]) continue;
            std::int64_t petit_total = INFINI, grand_total = 0;
            for (std::size_t n = 0; n < l; ++n) {
                std::int64_t petit = INFINI, grand = 0;
                for (const auto& a : liste) {
                    petit = std::min(petit, a[n]);
                    grand = std::max(grand, a[n]);
                }
                min_[j][n] = min_[j + 1][n] + petit;
                max_[j][n] = max_[j + 1][n] + grand;
            }
            for (const auto& a : liste) {
                std::int64_t somme = 0;
                for (std::int64_t x : a) somme += x;
                petit_total = std::min(petit_total, somme);
                grand_total = std::max(grand_total, somme);
            }
            min_total_[j] = min_total_[j + 1] + petit_total;
            max_total_[j] = max_total_[j + 1] + grand_total;
        }
    }

    bool contient(std::size_t j, const Reste& r) const {
        if (!possible_[j]) return false;
        std::int64_t total = 0;
        for (std::size_t n = 0; n < r.size(); ++n) {
            if (r[n] < min_[j][n] || r[n] > max_[j][n]) return false;
            total += r[n];
        }
        return min_total_[j] <= total && total <= max_total_[j];
    }

    struct Bornes {
        const std::vector<Reste>& min;
        const std::vector<Reste>& max;
        const std::vector<std::int64_t>& min_total;
        const std::vector<std::int64_t>& max_total;
        const std::vector<bool>& possible;
    };
    Bornes bornes() const { return {min_, max_, min_total_, max_total_, possible_}; }

  private:
    std::vector<Reste> min_, max_;
    std::vector<std::int64_t> min_total_, max_total_;
    std::vector<bool> possible_;
};

// Remainders packed into one integer (mixed radix over the groups to cover), when that fits in
// 63 bits; otherwise kept as they are.
using CodageEntier = BaseMixte;

struct CodageVecteur {
    using Cle = Reste;
    const Cle& cle(const Reste& r) const { return r; }
};

template <typename Codage, typename V>
using Memo =
    std::conditional_t<std::is_same_v<Codage, CodageEntier>, CarteEntiere<V>, CarteVecteur<V>>;

// The remainders as the walks see them, when every level has a vector of its own: candidates
// are named by (teacher, index), and `retirer`/`rendre` change a remainder in place.
template <typename Codage>
class EspaceVecteurs {
  public:
    using Etat = Reste;
    template <typename V>
    using Carte = Memo<Codage, V>;

    EspaceVecteurs(const DonneesSolutions& d, Codage codage)
        : d_(d), capacites_(d), codage_(std::move(codage)) {}

    Etat depart() const { return d_.effectifs; }
    bool tient(const Etat& r, std::size_t j, std::size_t a) const {
        return moteur::tient(r, d_.affectations[j][a]);
    }
    void retirer(Etat& r, std::size_t j, std::size_t a) const {
        moteur::retirer(r, d_.affectations[j][a]);
    }
    void rendre(Etat& r, std::size_t j, std::size_t a) const {
        moteur::rendre(r, d_.affectations[j][a]);
    }
    bool contient(std::size_t j, const Etat& r) const { return capacites_.contient(j, r); }
    static bool nul(const Etat& r) { return moteur::nul(r); }
    decltype(auto) cle(const Etat& r) const { return codage_.cle(r); }

  private:
    const DonneesSolutions& d_;
    Capacites capacites_;
    Codage codage_;
};

// One byte per level, when there are at most 8 levels of at most 127 groups: a remainder is a
// single integer, which is its own key, and a candidate fits when subtracting it from the
// remainder with every byte's high bit set leaves those bits set (no byte borrowed). This is
// the common case, and the walks' inner loops then touch no vector.
class EspaceOctets {
  public:
    using Etat = std::uint64_t;
    template <typename V>
    using Carte = CarteEntiere<V>;

    static constexpr std::uint64_t BITS_HAUTS = 0x8080808080808080ull;

    static bool convient(const DonneesSolutions& d) {
        return d.effectifs.size() <= 8 &&
               std::all_of(d.effectifs.begin(), d.effectifs.end(),
                           [](std::int64_t e) { return 0 <= e && e <= 127; });
    }

    // `d` normalised: no candidate exceeds a level's groups, so every count fits its byte.
    explicit EspaceOctets(const DonneesSolutions& d) {
        const std::size_t k = d.enseignants.size(), l = d.effectifs.size();
        depart_ = emballer(d.effectifs);
        codes_.resize(k);
        for (std::size_t j = 0; j < k; ++j)
            for (const auto& a : d.affectations[j]) codes_[j].push_back(emballer(a));
        // Capacities as in Capacites, packed. A level's bounds are kept within its groups, as
        // remainders are; a lower bound beyond them leaves no remainder admissible.
        const Capacites capacites(d);
        const Capacites::Bornes bornes = capacites.bornes();
        min_.assign(k + 1, 0);
        max_.assign(k + 1, 0);
        possible_.assign(k + 1, false);
        for (std::size_t j = 0; j <= k; ++j) {
            possible_[j] = bornes.possible[j];
            Reste petit(l), grand(l);
            for (std::size_t n = 0; n < l; ++n) {
                if (bornes.min[j][n] > d.effectifs[n]) possible_[j] = false;
                petit[n] = std::min(bornes.min[j][n], d.effectifs[n]);
                grand[n] = std::min(bornes.max[j][n], d.effectifs[n]);
            }
            min_[j] = emballer(petit);
            max_[j] = emballer(grand);
        }
        min_total_ = bornes.min_total;
        max_total_ = bornes.max_total;
    }

    Etat depart() const { return depart_; }
    Etat emballer(const Reste& r) const {
        std::uint64_t v = 0;
        for (std::size_t n = 0; n < r.size(); ++n) v |= static_cast<std::uint64_t>(r[n]) << (8 * n);
        return v;
    }
    bool tient(Etat r, std::size_t j, std::size_t a) const {
        return (((r | BITS_HAUTS) - codes_[j][a]) & BITS_HAUTS) == BITS_HAUTS;
    }
    void retirer(Etat& r, std::size_t j, std::size_t a) const { r -= codes_[j][a]; }
    void rendre(Etat& r, std::size_t j, std::size_t a) const { r += codes_[j][a]; }
    bool contient(std::size_t j, Etat r) const {
        if (!possible_[j]) return false;
        if (((((r | BITS_HAUTS) - min_[j]) & ((max_[j] | BITS_HAUTS) - r)) & BITS_HAUTS) !=
            BITS_HAUTS)
            return false;
        const std::int64_t total = somme(r);
        return min_total_[j] <= total && total <= max_total_[j];
    }
    static bool nul(Etat r) { return r == 0; }
    static Etat cle(Etat r) { return r; }

  private:
    // The sum of the bytes: pairs added into 16-bit lanes, then the lanes by one product.
    static std::int64_t somme(std::uint64_t r) {
        constexpr std::uint64_t PAIRS = 0x00FF00FF00FF00FFull;
        const std::uint64_t x = (r & PAIRS) + ((r >> 8) & PAIRS);
        return static_cast<std::int64_t>((x * 0x0001000100010001ull) >> 48);
    }

    Etat depart_ = 0;
    std::vector<std::vector<std::uint64_t>> codes_;
    std::vector<std::uint64_t> min_, max_;
    std::vector<std::int64_t> min_total_, max_total_;
    std::vector<bool> possible_;
};

// S(j, reste): the ways the teachers from j on cover exactly `reste`, remembered by state.
template <typename Espace, typename Compte>
class Completions {
  public:
    using Etat = typename Espace::Etat;

    Completions(const DonneesSolutions& d, const Espace& espace, std::stop_token arret)
        : d_(d), espace_(espace), memo_(d.enseignants.size()), arret_(std::move(arret)) {}

    // `reste` is changed on the way and given back as it was. The count stays where it is
    // until the next call: big numbers are not copied.
    const Compte& operator()(std::size_t j, Etat& reste) {
        if (j == d_.enseignants.size()) return espace_.nul(reste) ? un_ : zero_;
        if (!espace_.contient(j, reste)) return zero_;
        return calculer(j, reste);
    }

  private:
    // `reste` within the capacities of j < k. Those of the next teacher are checked before
    // the call, so that candidates leading out of them cost no call.
    const Compte& calculer(std::size_t j, Etat& reste) {
        // Found or added (as zero) with one probe, and summed in place: the calls below fill
        // the tables of later teachers only, so the entry stays where it is.
        bool nouveau = false;
        Compte& total = memo_[j].case_de(espace_.cle(reste), nouveau);
        if (!nouveau) return total;
        if (arret_.stop_requested()) throw Annulation();
        const std::size_t taille = d_.affectations[j].size();
        const bool dernier = j + 1 == d_.enseignants.size();
        for (std::size_t a = 0; a < taille; ++a) {
            if (!espace_.tient(reste, j, a)) continue;
            espace_.retirer(reste, j, a);
            if (dernier) {
                if (espace_.nul(reste)) total += 1;
            } else if (espace_.contient(j + 1, reste)) {
                total += calculer(j + 1, reste);
            }
            espace_.rendre(reste, j, a);
        }
        return total;
    }

    const Compte zero_{0}, un_{1};
    const DonneesSolutions& d_;
    const Espace& espace_;
    std::vector<typename Espace::template Carte<Compte>> memo_;
    std::stop_token arret_;
};

// For each teacher and candidate, the solutions in which the teacher takes it: the ways the
// teachers before it leave a remainder, times the ways those after it complete it. Counted in
// `Compte`, which holds the number of solutions, and so every such product and sum.
template <typename Espace, typename Compte>
std::vector<std::vector<Nombre>> par_candidat(const DonneesSolutions& d, const Espace& espace,
                                              const std::stop_token& arret) {
    using Etat = typename Espace::Etat;
    const std::size_t k = d.enseignants.size();
    Completions<Espace, Compte> s(d, espace, arret);
    std::vector<std::vector<Compte>> comptes(k);
    using Carte = typename Espace::template Carte<std::pair<Etat, Compte>>;
    Carte avant;
    bool nouveau = false;
    const Etat depart = espace.depart();
    avant.case_de(espace.cle(depart), nouveau) = {depart, Compte(1)};
    for (std::size_t j = 0; j < k; ++j) {
        const std::size_t taille = d.affectations[j].size();
        comptes[j].assign(taille, Compte(0));
        Carte suivant;
        avant.pour_chaque([&](const auto&, std::pair<Etat, Compte>& entree) {
            Etat& reste = entree.first;
            const Compte& p = entree.second;
            for (std::size_t a = 0; a < taille; ++a) {
                if (!espace.tient(reste, j, a)) continue;
                espace.retirer(reste, j, a);
                const Compte& apres = s(j + 1, reste);
                if (apres != 0) {
                    ajouter_produit(comptes[j][a], p, apres);
                    auto& e = suivant.case_de(espace.cle(reste), nouveau);
                    if (nouveau) e.first = reste;
                    e.second += p;
                }
                espace.rendre(reste, j, a);
            }
        });
        avant = std::move(suivant);
    }
    std::vector<std::vector<Nombre>> resultat(k);
    for (std::size_t j = 0; j < k; ++j)
        for (const Compte& c : comptes[j]) resultat[j].push_back(en_nombre(c));
    return resultat;
}

template <typename Compte>
std::vector<std::vector<Nombre>> par_candidat(const DonneesSolutions& d,
                                              const std::stop_token& arret) {
    if (EspaceOctets::convient(d))
        return par_candidat<EspaceOctets, Compte>(d, EspaceOctets(d), arret);
    if (const auto codage = CodageEntier::pour(d.effectifs))
        return par_candidat<EspaceVecteurs<CodageEntier>, Compte>(
            d, EspaceVecteurs<CodageEntier>(d, *codage), arret);
    return par_candidat<EspaceVecteurs<CodageVecteur>, Compte>(
        d, EspaceVecteurs<CodageVecteur>(d, CodageVecteur{}), arret);
}

}  // namespace

std::shared_ptr<const DonneesSolutions> appliquer_fixations(
    const DonneesSolutions& donnees, const std::vector<Fixation>& fixations) {
    auto d = std::make_shared<DonneesSolutions>(donnees);
    for (const auto& f : fixations) {
        const auto e = std::find(d->enseignants.begin(), d->enseignants.end(), f.enseignant);
        const auto n = std::find(d->niveaux.begin(), d->niveaux.end(), f.niveau);
        if (e == d->enseignants.end())
            throw Erreur("Enseignant inconnu : " + entre_guillemets(f.enseignant));
        if (n == d->niveaux.end()) throw Erreur("Niveau inconnu : " + entre_guillemets(f.niveau));
        const auto ie = static_cast<std::size_t>(e - d->enseignants.begin());
        const auto in = static_cast<std::size_t>(n - d->niveaux.begin());
        std::erase_if(d->affectations[ie],
                      [&](const Affectation& a) { return a[in] != f.groupes; });
    }
    return d;
}

Synthese calculer_synthese(const DonneesSolutions& brut, const Nombre& total,
                           const LimitesComptage& limites) {
    if (total == 0) return {};
    const DonneesSolutions d = normaliser(brut);
    // Fixed-width counts when the number of solutions fits: every state the walks meet is
    // reached, so no partial count, product or sum exceeds it.
    const auto& arret = limites.arret;
    const auto comptes = total.fits_ulong_p() ? par_candidat<std::uint64_t>(d, arret)
                         : mpz_sizeinbase(total.get_mpz_t(), 2) <= 128
                             ? par_candidat<Entier128>(d, arret)
                             : par_candidat<Nombre>(d, arret);
    return synthese_par_affectation(d, comptes);
}

Synthese synthese_par_affectation(const DonneesSolutions& d,
                                  const std::vector<std::vector<Nombre>>& comptes) {
    const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
    Synthese synthese;
    synthese.enseignants = d.enseignants;
    synthese.niveaux = d.niveaux;
    synthese.cases.assign(k, std::vector<CaseSynthese>(l));
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            std::map<std::int64_t, Nombre> par_valeur;
            for (std::size_t a = 0; a < d.affectations[j].size(); ++a)
                if (comptes[j][a] != 0) par_valeur[d.affectations[j][a][n]] += comptes[j][a];
            CaseSynthese& c = synthese.cases[j][n];
            for (const auto& [v, nombre] : par_valeur) c.solutions.emplace_back(v, nombre);
            if (!c.solutions.empty()) {
                c.min = c.solutions.front().first;
                c.max = c.solutions.back().first;
            }
        }
    }
    return synthese;
}

// The walk's state. A node is a partial solution: the choices of the first `profondeur`
// teachers. Nodes are popped in ascending (least cost of any completion, choices in
// lexicographic order); each popped node pushes its first child and its next sibling only, so
// the frontier grows by at most one node per pop.
struct ParcoursTrie::Etat {
    struct Noeud {
        std::vector<std::uint32_t> choix;  // one per teacher placed
        std::int64_t cout = 0;             // cost of the choices made
        std::int64_t f = 0;                // least cost of a completion
        Reste reste;
        std::int64_t parent = -1;
        std::size_t rang = 0;  // position among the parent's children
        std::vector<std::pair<std::int64_t, std::uint32_t>> enfants;  // (f, candidate), sorted
    };

    DonneesSolutions d;
    std::vector<std::vector<std::int64_t>> couts;  // per teacher and candidate
    // Each teacher's candidates by ascending cost, and the least cost the teachers from j on
    // can add whatever they cover: the least cost of a remainder stops looking at candidates
    // as soon as none of the rest can beat the best found.
    std::vector<std::vector<std::uint32_t>> par_cout;
    std::vector<std::int64_t> plancher;
    // The least costs from the search's own tables, when it has them.
    std::shared_ptr<const CoutsMinimaux> tables;
    std::optional<Capacites> capacites;
    std::optional<CodageEntier> codage;
    // Remainders as single integers, when they fit: the least cost is then computed there.
    std::optional<EspaceOctets> octets;
    std::vector<CarteEntiere<std::int64_t>> memo_octets;
    std::vector<CarteEntiere<Nombre>> memo_nombre_octets;
    // The least cost of the rest, by remainder: packed keys when they fit.
    std::vector<Memo<CodageEntier, std::int64_t>> memo_entier;
    std::vector<Memo<CodageVecteur, std::int64_t>> memo_vecteur;
    std::vector<Memo<CodageVecteur, Nombre>> memo_nombre;
    std::vector<Noeud> noeuds;
    std::vector<std::size_t> frontiere;  // a heap of node indices
    std::vector<std::size_t> trouves;    // complete nodes, in order
    // Stops the walks of the least costs when the job that sorts is cancelled.
    std::stop_token arret;

    // The least cost of the teachers from j on covering `reste` exactly; INFINI when they
    // cannot. `reste` is changed on the way and given back as it was.
    std::int64_t minimum(std::size_t j, Reste& reste) {
        if (tables) return tables->minimum(j, reste);
        if (octets) return minimum_octets(j, octets->emballer(reste));
        if (j == d.enseignants.size()) return nul(reste) ? 0 : INFINI;
        if (!capacites->contient(j, reste)) return INFINI;
        if (codage) {
            const std::uint64_t cle = codage->cle(reste);
            if (const std::int64_t* connu = memo_entier[j].chercher(cle)) return *connu;
            const std::int64_t m = calculer_minimum(j, reste);
            bool nouveau = false;
            memo_entier[j].case_de(cle, nouveau) = m;
            return m;
        }
        if (const std::int64_t* connu = memo_vecteur[j].chercher(reste)) return *connu;
        const std::int64_t m = calculer_minimum(j, reste);
        bool nouveau = false;
        memo_vecteur[j].case_de(reste, nouveau) = m;
        return m;
    }

    std::int64_t minimum_octets(std::size_t j, std::uint64_t reste) {
        if (j == d.enseignants.size()) return EspaceOctets::nul(reste) ? 0 : INFINI;
        if (!octets->contient(j, reste)) return INFINI;
        // Found or added with one probe: the calls below fill the tables of later teachers
        // only, so the entry stays where it is.
        bool nouveau = false;
        std::int64_t& entree = memo_octets[j].case_de(reste, nouveau);
        if (!nouveau) return entree;
        if (arret.stop_requested()) throw Annulation();
        std::int64_t meilleur = INFINI;
        for (const std::uint32_t a : par_cout[j]) {
            if (meilleur != INFINI && couts[j][a] + plancher[j + 1] >= meilleur) break;
            if (!octets->tient(reste, j, a)) continue;
            std::uint64_t apres = reste;
            octets->retirer(apres, j, a);
            const std::int64_t m = minimum_octets(j + 1, apres);
            if (m != INFINI) meilleur = std::min(meilleur, couts[j][a] + m);
        }
        entree = meilleur;
        return entree;
    }

    std::int64_t calculer_minimum(std::size_t j, Reste& reste) {
        if (arret.stop_requested()) throw Annulation();
        std::int64_t meilleur = INFINI;
        const auto& liste = d.affectations[j];
        for (const std::uint32_t a : par_cout[j]) {
            if (meilleur != INFINI && couts[j][a] + plancher[j + 1] >= meilleur) break;
            if (!tient(reste, liste[a])) continue;
            retirer(reste, liste[a]);
            const std::int64_t m = minimum(j + 1, reste);
            rendre(reste, liste[a]);
            if (m != INFINI) meilleur = std::min(meilleur, couts[j][a] + m);
        }
        return meilleur;
    }

    // The completions of `reste` from j on that reach the least cost: only the candidates that
    // keep the least cost are followed, and none beyond the cost that can still reach it.
    Nombre nombre_au_minimum(std::size_t j, Reste& reste) {
        if (octets) return nombre_au_minimum_octets(j, octets->emballer(reste));
        if (j == d.enseignants.size()) return nul(reste) ? Nombre(1) : Nombre(0);
        if (const Nombre* connu = memo_nombre[j].chercher(reste)) return *connu;
        const std::int64_t cible = minimum(j, reste);
        Nombre total(0);
        const auto& liste = d.affectations[j];
        for (const std::uint32_t a : par_cout[j]) {
            if (cible == INFINI || couts[j][a] + plancher[j + 1] > cible) break;
            if (!tient(reste, liste[a])) continue;
            retirer(reste, liste[a]);
            const std::int64_t m = minimum(j + 1, reste);
            if (m != INFINI && couts[j][a] + m == cible) total += nombre_au_minimum(j + 1, reste);
            rendre(reste, liste[a]);
        }
        bool nouveau = false;
        memo_nombre[j].case_de(reste, nouveau) = total;
        return total;
    }

    Nombre nombre_au_minimum_octets(std::size_t j, std::uint64_t reste) {
        if (j == d.enseignants.size()) return EspaceOctets::nul(reste) ? Nombre(1) : Nombre(0);
        bool nouveau = false;
        Nombre& entree = memo_nombre_octets[j].case_de(reste, nouveau);
        if (!nouveau) return entree;
        const std::int64_t cible = minimum_octets(j, reste);
        Nombre total(0);
        for (const std::uint32_t a : par_cout[j]) {
            if (cible == INFINI || couts[j][a] + plancher[j + 1] > cible) break;
            if (!octets->tient(reste, j, a)) continue;
            std::uint64_t apres = reste;
            octets->retirer(apres, j, a);
            const std::int64_t m = minimum_octets(j + 1, apres);
            if (m != INFINI && couts[j][a] + m == cible)
                total += nombre_au_minimum_octets(j + 1, apres);
        }
        entree = total;
        return entree;
    }

    // Whether node x comes after node y in the walk's order.
    bool apres(std::size_t x, std::size_t y) const {
        const Noeud& a = noeuds[x];
        const Noeud& b = noeuds[y];
        if (a.f != b.f) return a.f > b.f;
        return a.choix > b.choix;
    }

    void pousser(Noeud noeud) {
        noeuds.push_back(std::move(noeud));
        frontiere.push_back(noeuds.size() - 1);
        std::push_heap(frontiere.begin(), frontiere.end(),
                       [this](std::size_t x, std::size_t y) { return apres(x, y); });
    }

    // The child of node `parent` of rank `rang`.
    Noeud enfant(std::size_t parent, std::size_t rang) const {
        const Noeud& p = noeuds[parent];
        const auto [f, a] = p.enfants[rang];
        const std::size_t j = p.choix.size();
        Noeud n;
        n.choix = p.choix;
        n.choix.push_back(a);
        n.cout = p.cout + couts[j][a];
        n.f = f;
        n.reste = moins(p.reste, d.affectations[j][a]);
        n.parent = static_cast<std::int64_t>(parent);
        n.rang = rang;
        return n;
    }

    void developper(std::size_t x) {
        const std::size_t j = noeuds[x].choix.size();
        const auto& liste = d.affectations[j];
        std::vector<std::pair<std::int64_t, std::uint32_t>> enfants;
        for (std::size_t a = 0; a < liste.size(); ++a) {
            if (!tient(noeuds[x].reste, liste[a])) continue;
            Reste reste = moins(noeuds[x].reste, liste[a]);
            const std::int64_t m = minimum(j + 1, reste);
            if (m == INFINI) continue;
            enfants.emplace_back(noeuds[x].cout + couts[j][a] + m, static_cast<std::uint32_t>(a));
        }
        std::sort(enfants.begin(), enfants.end());
        noeuds[x].enfants = std::move(enfants);
    }

    // Walks until `index` solutions are known; false when the set has fewer.
    bool atteindre(std::uint64_t index) {
        const auto ordre = [this](std::size_t x, std::size_t y) { return apres(x, y); };
        while (trouves.size() <= index) {
            if (frontiere.empty()) return false;
            std::pop_heap(frontiere.begin(), frontiere.end(), ordre);
            const std::size_t x = frontiere.back();
            frontiere.pop_back();
            // Its next sibling, in (f, candidate) order.
            if (noeuds[x].parent >= 0) {
                const auto p = static_cast<std::size_t>(noeuds[x].parent);
                if (noeuds[x].rang + 1 < noeuds[p].enfants.size())
                    pousser(enfant(p, noeuds[x].rang + 1));
            }
            if (noeuds[x].choix.size() == d.enseignants.size()) {
                trouves.push_back(x);
                continue;
            }
            developper(x);
            if (!noeuds[x].enfants.empty()) pousser(enfant(x, 0));
        }
        return true;
    }
};

ParcoursTrie::ParcoursTrie(const DonneesSolutions& donnees, Tri tri,
                           std::shared_ptr<const SourceExplorable> source,
                           const LimitesComptage& limites)
    : etat_(std::make_unique<Etat>()) {
    Etat& e = *etat_;
    e.arret = limites.arret;
    const bool par_tables = source && source->explorable();
    e.d = par_tables ? source->donnees_comptees() : normaliser(donnees);
    const std::size_t k = e.d.enseignants.size();
    e.capacites.emplace(e.d);
    e.codage = CodageEntier::pour(e.d.effectifs);
    if (!par_tables && EspaceOctets::convient(e.d)) e.octets.emplace(e.d);
    e.memo_octets.resize(k);
    e.memo_nombre_octets.resize(k);
    e.memo_entier.resize(k);
    e.memo_vecteur.resize(k);
    e.memo_nombre.resize(k);
    e.couts.resize(k);
    for (std::size_t j = 0; j < k; ++j) {
        const auto service =
            j < e.d.services.size() ? e.d.services[j] : std::pair<double, double>{18.0, 0.0};
        for (const auto& a : e.d.affectations[j])
            e.couts[j].push_back(cout_affectation(tri, a, e.d.heures, service));
    }
    e.par_cout.resize(k);
    e.plancher.assign(k + 1, 0);
    for (std::size_t j = k; j-- > 0;) {
        auto& ordre = e.par_cout[j];
        for (std::uint32_t a = 0; a < e.couts[j].size(); ++a) ordre.push_back(a);
        std::stable_sort(ordre.begin(), ordre.end(), [&](std::uint32_t x, std::uint32_t y) {
            return e.couts[j][x] < e.couts[j][y];
        });
        const std::int64_t moins_cher = ordre.empty() ? 0 : e.couts[j][ordre.front()];
        e.plancher[j] = e.plancher[j + 1] + moins_cher;
    }
    if (par_tables) e.tables = source->couts_minimaux(e.couts, limites);
    Reste effectifs = e.d.effectifs;
    const std::int64_t m = e.minimum(0, effectifs);
    if (m == INFINI) return;
    Etat::Noeud racine;
    racine.f = m;
    racine.reste = e.d.effectifs;
    e.pousser(std::move(racine));
}

ParcoursTrie::~ParcoursTrie() = default;

std::pair<std::int64_t, Nombre> ParcoursTrie::meilleurs() const {
    Reste effectifs = etat_->d.effectifs;
    const std::int64_t m = etat_->minimum(0, effectifs);
    if (etat_->tables) return {m, etat_->tables->nombre_au_minimum()};
    return {m, etat_->nombre_au_minimum(0, effectifs)};
}

std::int64_t ParcoursTrie::critere(std::uint64_t index) const {
    if (!etat_->atteindre(index)) throw std::out_of_range("indice de solution hors limites");
    return etat_->noeuds[etat_->trouves[index]].cout;
}

Solution ParcoursTrie::solution(std::uint64_t index) const {
    if (!etat_->atteindre(index)) throw std::out_of_range("indice de solution hors limites");
    const auto& choix = etat_->noeuds[etat_->trouves[index]].choix;
    const DonneesSolutions& d = etat_->d;
    Solution sol;
    for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
        const auto& a = d.affectations[j][choix[j]];
        AffectationEnseignant& grp = sol[d.enseignants[j]];
        for (std::size_t n = 0; n < d.niveaux.size(); ++n) grp[d.niveaux[n]] = a[n];
    }
    return sol;
}

namespace {

class SourceTriee final : public ListeSolutions::Source {
  public:
    SourceTriee(std::shared_ptr<const ParcoursTrie> parcours, Nombre taille)
        : parcours_(std::move(parcours)), taille_(taille) {}
    Nombre taille() const override { return taille_; }
    Solution solution(const Nombre& index) const override {
        // The walk reaches each solution before it: an index beyond 64 bits is never walked to.
        if (!index.fits_ulong_p()) throw std::out_of_range("indice de solution hors limites");
        return parcours_->solution(index.get_ui());
    }

  private:
    std::shared_ptr<const ParcoursTrie> parcours_;
    Nombre taille_;
};

}  // namespace

ListeSolutions ParcoursTrie::liste(Nombre taille) const {
    return ListeSolutions(std::make_shared<const SourceTriee>(shared_from_this(), taille));
}

}  // namespace moteur

#include "moteur/exploration.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <stdexcept>
#include <unordered_map>

#include "moteur/erreur.h"

namespace moteur {

namespace {

using Reste = std::vector<std::int64_t>;
using Affectation = std::vector<std::int64_t>;

struct HachageEtat {
    std::size_t operator()(const Reste& etat) const {
        std::size_t h = 0;
        for (std::int64_t v : etat)
            h = (h * 1000003u) ^ (static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull);
        return h;
    }
};

template <typename V>
using Carte = std::unordered_map<Reste, V, HachageEtat>;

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

Reste moins(const Reste& reste, const Affectation& a) {
    Reste r(reste);
    for (std::size_t n = 0; n < a.size(); ++n) r[n] -= a[n];
    return r;
}

bool nul(const Reste& e) {
    return std::all_of(e.begin(), e.end(), [](std::int64_t v) { return v == 0; });
}

// S(j, reste): the ways the teachers from j on cover exactly `reste`.
class Completions {
  public:
    explicit Completions(const DonneesSolutions& d) : d_(d), memo_(d.enseignants.size()) {}

    Nombre operator()(std::size_t j, const Reste& reste) {
        if (j == d_.enseignants.size()) return nul(reste) ? Nombre(1) : Nombre(0);
        if (auto it = memo_[j].find(reste); it != memo_[j].end()) return it->second;
        Nombre total = 0;
        for (const auto& a : d_.affectations[j])
            if (tient(reste, a)) total += (*this)(j + 1, moins(reste, a));
        memo_[j].emplace(reste, total);
        return total;
    }

  private:
    const DonneesSolutions& d_;
    std::vector<Carte<Nombre>> memo_;
};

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

Synthese calculer_synthese(const DonneesSolutions& brut) {
    const DonneesSolutions d = normaliser(brut);
    const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
    Completions s(d);
    const Reste effectifs = d.effectifs;
    if (s(0, effectifs) == 0) return {};
    // par_candidat[j][a]: the solutions in which teacher j takes candidate a.
    std::vector<std::vector<Nombre>> par_candidat(k);
    Carte<Nombre> avant{{Reste(l, 0), Nombre(1)}};
    for (std::size_t j = 0; j < k; ++j) {
        const auto& liste = d.affectations[j];
        par_candidat[j].assign(liste.size(), 0);
        Carte<Nombre> suivant;
        for (const auto& [donne, p] : avant) {
            const Reste reste = moins(effectifs, donne);
            for (std::size_t a = 0; a < liste.size(); ++a) {
                if (!tient(reste, liste[a])) continue;
                const Nombre apres = s(j + 1, moins(reste, liste[a]));
                if (apres == 0) continue;
                par_candidat[j][a] += p * apres;
                Reste e = donne;
                for (std::size_t n = 0; n < l; ++n) e[n] += liste[a][n];
                suivant[e] += p;
            }
        }
        avant = std::move(suivant);
    }
    Synthese synthese;
    synthese.enseignants = d.enseignants;
    synthese.niveaux = d.niveaux;
    synthese.cases.assign(k, std::vector<CaseSynthese>(l));
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            std::map<std::int64_t, Nombre> par_valeur;
            for (std::size_t a = 0; a < d.affectations[j].size(); ++a)
                if (par_candidat[j][a] != 0)
                    par_valeur[d.affectations[j][a][n]] += par_candidat[j][a];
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
    std::vector<Carte<std::pair<std::int64_t, Nombre>>> memo;
    std::vector<Noeud> noeuds;
    std::vector<std::size_t> frontiere;  // a heap of node indices
    std::vector<std::size_t> trouves;    // complete nodes, in order

    // (least cost, number of completions reaching it) of the teachers from j on covering
    // `reste`; INFINI when they cannot.
    std::pair<std::int64_t, Nombre> minimum(std::size_t j, const Reste& reste) {
        if (j == d.enseignants.size())
            return nul(reste) ? std::pair<std::int64_t, Nombre>{0, 1}
                              : std::pair<std::int64_t, Nombre>{INFINI, 0};
        if (auto it = memo[j].find(reste); it != memo[j].end()) return it->second;
        std::pair<std::int64_t, Nombre> meilleur{INFINI, 0};
        const auto& liste = d.affectations[j];
        for (std::size_t a = 0; a < liste.size(); ++a) {
            if (!tient(reste, liste[a])) continue;
            const auto [m, c] = minimum(j + 1, moins(reste, liste[a]));
            if (m == INFINI) continue;
            const std::int64_t v = couts[j][a] + m;
            if (v < meilleur.first)
                meilleur = {v, c};
            else if (v == meilleur.first)
                meilleur.second += c;
        }
        memo[j].emplace(reste, meilleur);
        return meilleur;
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
            const auto m = minimum(j + 1, moins(noeuds[x].reste, liste[a])).first;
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

ParcoursTrie::ParcoursTrie(const DonneesSolutions& donnees, Tri tri)
    : etat_(std::make_unique<Etat>()) {
    Etat& e = *etat_;
    e.d = normaliser(donnees);
    const std::size_t k = e.d.enseignants.size();
    e.memo.resize(k);
    e.couts.resize(k);
    for (std::size_t j = 0; j < k; ++j) {
        const auto service =
            j < e.d.services.size() ? e.d.services[j] : std::pair<double, double>{18.0, 0.0};
        for (const auto& a : e.d.affectations[j])
            e.couts[j].push_back(cout_affectation(tri, a, e.d.heures, service));
    }
    const auto [m, c] = e.minimum(0, e.d.effectifs);
    if (m == INFINI) return;
    Etat::Noeud racine;
    racine.f = m;
    racine.reste = e.d.effectifs;
    e.pousser(std::move(racine));
}

ParcoursTrie::~ParcoursTrie() = default;

std::pair<std::int64_t, Nombre> ParcoursTrie::meilleurs() const {
    return etat_->minimum(0, etat_->d.effectifs);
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

#include "moteur/vue/exploration.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "moteur/erreur.h"

namespace moteur {

namespace {

using Reste = std::vector<std::int64_t>;
using Affectation = std::vector<std::int64_t>;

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

namespace {

// Every teacher and level of `d`, each cell still empty.
Synthese synthese_vide(const DonneesSolutions& d) {
    Synthese synthese;
    synthese.enseignants = d.enseignants;
    synthese.niveaux = d.niveaux;
    synthese.cases.assign(d.enseignants.size(), std::vector<CaseSynthese>(d.niveaux.size()));
    return synthese;
}

}  // namespace

Synthese synthese_par_affectation(const DonneesSolutions& d,
                                  const std::vector<std::vector<Nombre>>& comptes) {
    const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
    Synthese synthese = synthese_vide(d);
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            std::map<std::int64_t, Nombre> par_valeur;
            for (std::size_t a = 0; a < d.affectations[j].size(); ++a)
                if (comptes[j][a] != 0) par_valeur[d.affectations[j][a][n]] += comptes[j][a];
            CaseSynthese& c = synthese.cases[j][n];
            for (const auto& [v, nombre] : par_valeur) {
                c.solutions.emplace_back(v, nombre);
                c.valeurs.push_back(v);
            }
            if (!c.solutions.empty()) {
                c.min = c.solutions.front().first;
                c.max = c.solutions.back().first;
            }
        }
    }
    return synthese;
}

Synthese synthese_par_valeurs(const DonneesSolutions& d,
                              const std::vector<std::vector<ValeursPossibles>>& valeurs) {
    const std::size_t k = d.enseignants.size(), l = d.niveaux.size();
    Synthese synthese = synthese_vide(d);
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            CaseSynthese& c = synthese.cases[j][n];
            c.valeurs = valeurs[j][n].valeurs;
            c.determinee = valeurs[j][n].determinees;
            if (!c.valeurs.empty()) {
                c.min = c.valeurs.front();
                c.max = c.valeurs.back();
            }
        }
    }
    return synthese;
}

// The walk itself. A node is a partial solution: the choices of the first `profondeur`
// teachers. Nodes are popped in ascending (least cost of any completion, choices in
// lexicographic order); each popped node pushes its first child and its next sibling only, so
// the frontier grows by at most one node per pop.
struct ParcoursTrie::Marche {
    struct Noeud {
        std::vector<std::uint32_t> choix;  // one per teacher placed
        VecteurCouts cout = COUTS_NULS;    // cost of the choices made
        VecteurCouts f = COUTS_NULS;       // least cost of a completion
        Reste reste;
        std::int64_t parent = -1;
        std::size_t rang = 0;  // position among the parent's children
        std::vector<std::pair<VecteurCouts, std::uint32_t>> enfants;  // (f, candidate), sorted
    };

    DonneesSolutions d;
    std::vector<std::vector<VecteurCouts>> couts;  // per teacher and candidate
    std::size_t nb_criteres = 0;
    // The least costs of the rest, from the search's own tables; none for an empty set.
    std::shared_ptr<const CoutsMinimaux> tables;
    std::vector<Noeud> noeuds;
    std::vector<std::size_t> frontiere;  // a heap of node indices
    std::vector<std::size_t> trouves;    // complete nodes, in order

    // The least cost of the teachers from j on covering `reste` exactly; COUTS_INFINIS when
    // they cannot.
    VecteurCouts minimum(std::size_t j, const Reste& reste) const {
        return tables ? tables->minimum(j, reste) : COUTS_INFINIS;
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
        std::vector<std::pair<VecteurCouts, std::uint32_t>> enfants;
        for (std::size_t a = 0; a < liste.size(); ++a) {
            if (!tient(noeuds[x].reste, liste[a])) continue;
            Reste reste = moins(noeuds[x].reste, liste[a]);
            const VecteurCouts m = minimum(j + 1, reste);
            if (m == COUTS_INFINIS) continue;
            enfants.emplace_back(noeuds[x].cout + couts[j][a] + m, static_cast<std::uint32_t>(a));
        }
        std::sort(enfants.begin(), enfants.end());
        noeuds[x].enfants = std::move(enfants);
    }

    // The walk from the start: its first node only.
    void commencer() {
        noeuds.clear();
        frontiere.clear();
        trouves.clear();
        const VecteurCouts m = minimum(0, d.effectifs);
        if (m == COUTS_INFINIS) return;
        Noeud racine;
        racine.f = m;
        racine.reste = d.effectifs;
        pousser(std::move(racine));
    }

    // Walks until `index` solutions are known; false when the set has fewer.
    bool atteindre(std::uint64_t index) {
        const auto ordre = [this](std::size_t x, std::size_t y) { return apres(x, y); };
        while (trouves.size() <= index) {
            // Tables exact up to a bound: beyond it, a node may come too early or be missing.
            // Wider tables change the least costs of the nodes: the walk starts again.
            const std::optional<VecteurCouts> borne = tables ? tables->borne() : std::nullopt;
            if (borne && (frontiere.empty() || *borne < noeuds[frontiere.front()].f)) {
                tables->elargir();
                commencer();
                continue;
            }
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

ParcoursTrie::ParcoursTrie(std::shared_ptr<const SourceExplorable> source,
                           std::vector<std::vector<VecteurCouts>> couts, const PartsNiveaux& parts,
                           std::size_t nb_criteres, const LimitesComptage& limites)
    : marche_(std::make_unique<Marche>()) {
    Marche& e = *marche_;
    e.nb_criteres = nb_criteres;
    if (!source) return;  // no solution
    e.d = source->donnees_comptees();
    e.couts = std::move(couts);
    e.tables = source->couts_minimaux(e.couts, parts, limites);
    e.commencer();
    // The first solutions the windows show: tables that widen as the walk goes do it here,
    // within the limits, and not when the solutions are read.
    if (limites.solutions_preparees > 0) (void)e.atteindre(limites.solutions_preparees - 1);
}

ParcoursTrie::~ParcoursTrie() = default;

std::optional<Meilleurs> ParcoursTrie::meilleurs() const {
    if (!marche_->tables) return std::nullopt;
    const VecteurCouts m = marche_->minimum(0, marche_->d.effectifs);
    if (m == COUTS_INFINIS) return std::nullopt;
    return Meilleurs{premiers_couts(m, marche_->nb_criteres), marche_->tables->nombre_au_minimum()};
}

std::vector<std::int64_t> ParcoursTrie::criteres(std::uint64_t index) const {
    if (!marche_->atteindre(index)) throw std::out_of_range("indice de solution hors limites");
    return premiers_couts(marche_->noeuds[marche_->trouves[index]].cout, marche_->nb_criteres);
}

Solution ParcoursTrie::solution(std::uint64_t index) const {
    if (!marche_->atteindre(index)) throw std::out_of_range("indice de solution hors limites");
    return solution_des_choix(marche_->d, marche_->noeuds[marche_->trouves[index]].choix);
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

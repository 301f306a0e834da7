/*
 * Counts how many solutions the search would have once a few teachers' inputs are changed. The
 * constructor works out the unchanged situation once: each teacher's admissible assignments, the
 * sum of their bounds, and the search's data. A changed teacher goes through `calculer`, and the
 * resulting list is handed to `compter` in a `Remplacement`. `compter` takes the cheap exits first
 * (same lists, bounds that cannot meet the levels' needs, a count already stored, time up) and
 * only then runs a count on a copy of the data. The unchanged lists, bounds and data are not
 * modified after construction, so calls do not affect each other's numbers.
 */
#include "moteur/explication/explication_comptage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "moteur/affectations/generateur_affectations.h"
#include "moteur/departement/saisie.h"
#include "moteur/erreur.h"
#include "moteur/tables/donnees_comptage.h"

namespace moteur {

namespace {

// The result depends on the order of the calls, so the same values in another order normally give
// another fingerprint. Collisions remain possible, which is why equal fingerprints are followed by
// a comparison of the full lists.
std::uint64_t melanger(std::uint64_t h, std::uint64_t x) {
    h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::int64_t somme_ponderee(const std::vector<std::int64_t>& poids,
                            const std::vector<std::int64_t>& comptes) {
    std::int64_t somme = 0;
    for (std::size_t n = 0; n < comptes.size(); ++n) somme += poids[n] * comptes[n];
    return somme;
}

// Hundredths of an hour per group: whole weights, so that a solution's weighted sum is exactly
// that of the groups to cover. Any weights give a sound bound; hours make it tight. All zero
// when some hours are out of range.
std::vector<std::int64_t> poids_centiemes(const NiveauxLus& niveaux) {
    std::vector<std::int64_t> poids(niveaux.taille(), 0);
    // Written as a negated range test so that a NaN is refused too. With all weights at zero, the
    // weighted bounds and the hours to cover are all 0, so the hours check passes and rules
    // nothing out.
    for (double h : niveaux.heures)
        if (!(h >= -1000.0 && h <= 1000.0)) return poids;
    // Rounded, not truncated: 1.1 h times 100 is slightly off 110 in floating point and must still
    // give 110.
    for (std::size_t n = 0; n < poids.size(); ++n) poids[n] = std::llround(niveaux.heures[n] * 100);
    return poids;
}

PtrCandidats candidats_de(Affectations affectations, const std::vector<std::int64_t>& poids) {
    auto c = std::make_shared<Candidats>();
    c->affectations = std::move(affectations);
    std::uint64_t h = c->affectations.size();
    for (const auto& a : c->affectations)
        for (std::int64_t x : a) h = melanger(h, static_cast<std::uint64_t>(x));
    c->empreinte = h;
    // An empty list keeps `bornes` unset. Going on would leave the extreme starting values below
    // in place, and they would overflow once summed.
    if (c->affectations.empty()) return c;
    const std::size_t nb_niveaux = poids.size();
    Bornes b;
    b.min.assign(nb_niveaux, INT64_MAX);
    b.max.assign(nb_niveaux, INT64_MIN);
    b.min_total = b.min_pondere = INT64_MAX;
    b.max_total = b.max_pondere = INT64_MIN;
    for (const auto& a : c->affectations) {
        // The total gets its own bounds because it can be tighter than the levels': with the
        // assignments {2, 0} and {0, 2}, each level ranges from 0 to 2 but the total is exactly 2.
        std::int64_t total = 0;
        for (std::size_t n = 0; n < nb_niveaux; ++n) {
            b.min[n] = std::min(b.min[n], a[n]);
            b.max[n] = std::max(b.max[n], a[n]);
            total += a[n];
        }
        b.min_total = std::min(b.min_total, total);
        b.max_total = std::max(b.max_total, total);
        const std::int64_t pondere = somme_ponderee(poids, a);
        b.min_pondere = std::min(b.min_pondere, pondere);
        b.max_pondere = std::max(b.max_pondere, pondere);
    }
    c->bornes = std::move(b);
    return c;
}

// `signe` is 1 to put a teacher's bounds in and -1 to take them out. Everything is an integer, so
// taking out what was put in restores the sum exactly. `somme` must already have one entry per
// level.
void ajouter(Bornes& somme, const Bornes& b, std::int64_t signe) {
    for (std::size_t n = 0; n < somme.min.size(); ++n) {
        somme.min[n] += signe * b.min[n];
        somme.max[n] += signe * b.max[n];
    }
    somme.min_total += signe * b.min_total;
    somme.max_total += signe * b.max_total;
    somme.min_pondere += signe * b.min_pondere;
    somme.max_pondere += signe * b.max_pondere;
}

// The most groups one teacher's hours are looked at for: far beyond any real department, and
// a bound on the walk of a hand-edited one.
constexpr std::int64_t TOTAL_MAX = 1000;

}  // namespace

// `entree` is kept by reference and must outlive this object, while `limites` is copied, so the
// changes made to it here do not reach the caller.
ComptageExplication::ComptageExplication(const EntreeExplication& entree,
                                         const LimitesComptage& limites,
                                         Horloge::time_point echeance)
    : entree_(entree),
      limites_(limites),
      echeance_(echeance),
      poids_(poids_centiemes(entree.niveaux)) {
    // Every change is counted exactly: no search stands in for a count here.
    limites_.budget_etapes = 0;
    limites_.budget_octets = 0;
    const NiveauxLus& niveaux = entree.niveaux;
    for (const auto& p : entree.enseignants) {
        EnseignantExplique e;
        e.parametres = p;
        for (const auto& f : entree.fixations) {
            if (f.enseignant != p.nom) continue;
            const auto n = std::find(niveaux.noms.begin(), niveaux.noms.end(), f.niveau);
            e.fixations.emplace_back(static_cast<std::size_t>(n - niveaux.noms.begin()), f.groupes);
        }
        // Computed before `e` is moved into the list on the next line.
        candidats_.push_back(calculer(e));
        enseignants_.push_back(std::move(e));
    }
    somme_.min.assign(niveaux.taille(), 0);
    somme_.max.assign(niveaux.taille(), 0);
    // Empty teachers have no bounds to add, so they are counted apart; `bornes_tenues` needs both
    // figures.
    for (const auto& c : candidats_) {
        if (c->vide())
            ++nb_vides_;
        else
            ajouter(somme_, *c->bornes, 1);
    }
    // Uses the same weights as the assignments, so that a set of assignments covering every
    // level's groups adds up to exactly this number.
    for (std::size_t n = 0; n < niveaux.taille(); ++n)
        heures_a_couvrir_ += poids_[n] * niveaux.effectifs[n];

    std::vector<std::string> noms;
    std::vector<Affectations> listes;
    std::vector<Service> services;
    for (std::size_t i = 0; i < enseignants_.size(); ++i) {
        noms.push_back(enseignants_[i].parametres.nom);
        // A copy: `candidats_` keeps its own list for later comparisons and replacements.
        listes.push_back(candidats_[i]->affectations);
        services.push_back(enseignants_[i].parametres.service);
    }
    donnees_ = donnees_comptage(niveaux, noms, std::move(listes), services, &positions_);
}

PtrCandidats ComptageExplication::calculer(const EnseignantExplique& e) const {
    Affectations affectations =
        affectations_admissibles(e.parametres, entree_.niveaux, entree_.limite_globale);
    // An assignment stays only if it matches every pin exactly: with 2 groups pinned on the first
    // level, {2, 1} stays and {3, 0} goes. Without pins nothing is removed.
    std::erase_if(affectations, [&](const std::vector<std::int64_t>& a) {
        return std::any_of(e.fixations.begin(), e.fixations.end(),
                           [&](const auto& f) { return a[f.first] != f.second; });
    });
    return candidats_de(std::move(affectations), poids_);
}

std::vector<double> ComptageExplication::sommes_heures(const EnseignantExplique& e) const {
    const NiveauxLus& niveaux = entree_.niveaux;
    const ParametresEnseignant& p = e.parametres;
    std::vector<double> sommes;
    try {
        // Without a service, every number of groups up to all of them, and any hours.
        GenerateurAffectations generateur(niveaux, std::nullopt, p.blocs, p.contraintes,
                                          p.nb_niveaux_max, entree_.limite_globale);
        std::int64_t plus_grand_total = 0;
        for (std::size_t n = 0; n < niveaux.taille(); ++n) {
            // The tightest of the limits applies: 4 groups per teacher, 6 groups in the level and
            // a maximum of 3 for this teacher give 3.
            std::int64_t borne = std::min(niveaux.max_par_enseignant[n], niveaux.effectifs[n]);
            if (p.contraintes[n].max) borne = std::min(borne, *p.contraintes[n].max);
            plus_grand_total += std::clamp<std::int64_t>(borne, 0, TOTAL_MAX);
        }
        if (plus_grand_total > TOTAL_MAX) return {};
        // One more than the largest total because 0 is included: a largest total of 5 gives 0 to
        // 5.
        std::vector<std::int64_t> totaux(static_cast<std::size_t>(plus_grand_total) + 1);
        std::iota(totaux.begin(), totaux.end(), std::int64_t{0});
        for (const auto& a : affectations_admissibles(generateur, totaux, niveaux, p.souhait)) {
            if (std::any_of(e.fixations.begin(), e.fixations.end(),
                            [&](const auto& f) { return a[f.first] != f.second; }))
                continue;
            // Summed over the levels in order, as the search sums an assignment's hours.
            double heures = 0.0;
            for (std::size_t n = 0; n < a.size(); ++n)
                heures += niveaux.heures[n] * static_cast<double>(a[n]);
            sommes.push_back(heures);
        }
    } catch (const Erreur&) {
        // Too many combinations without the hours to bound them: no hours change is offered.
        return {};
    }
    std::sort(sommes.begin(), sommes.end());
    // `unique` only drops neighbours, hence the sort before it. Only exactly equal sums merge.
    sommes.erase(std::unique(sommes.begin(), sommes.end()), sommes.end());
    return sommes;
}

// Adds up the hours of all the teachers, taking the service from `services` for those listed
// there. A teacher without a service adds nothing, so an empty service in the list withdraws that
// teacher's hours from the totals.
bool ComptageExplication::regle_des_heures(
    const std::vector<std::pair<std::size_t, Service>>& services) const {
    TotauxHeures totaux;
    totaux.niveaux = entree_.heures_niveaux;
    for (std::size_t i = 0; i < enseignants_.size(); ++i) {
        const Service* service = &enseignants_[i].parametres.service;
        for (const auto& [j, autre] : services)
            if (j == i) service = &autre;
        if (!*service) continue;
        totaux.hp += (*service)->first;
        totaux.hsa += (*service)->second;
    }
    return compatibilite_globale(totaux);
}

// Whether the level, total and hours bounds still allow a solution once the teachers are
// replaced. A cheap necessary condition, checked before counting.
bool ComptageExplication::bornes_tenues(const std::vector<Remplacement>& remplacements) const {
    // Starts from the stored sums and corrects only the replaced teachers. A teacher that had no
    // assignments was never in the sum, so it only lowers the number of empty ones. A teacher
    // listed twice would have its old bounds taken out twice, hence the need for distinct
    // teachers.
    std::size_t vides = nb_vides_;
    Bornes b = somme_;
    for (const auto& r : remplacements) {
        if (r.candidats->vide()) return false;
        if (candidats_[r.enseignant]->vide())
            --vides;
        else
            ajouter(b, *candidats_[r.enseignant]->bornes, -1);
        ajouter(b, *r.candidats->bornes, 1);
    }
    // A teacher left without assignments among those not replaced is enough to rule out any
    // solution.
    if (vides > 0) return false;
    std::int64_t effectif_total = 0;
    for (std::size_t n = 0; n < b.min.size(); ++n) {
        const std::int64_t effectif = entree_.niveaux.effectifs[n];
        // With bounds of 2 to 4 on a level of 5 groups the change is refused; a replacement
        // raising one teacher's largest count from 1 to 2 brings the upper bound to 5 and lets it
        // through.
        if (effectif < b.min[n] || effectif > b.max[n]) return false;
        effectif_total += effectif;
    }
    return b.min_total <= effectif_total && effectif_total <= b.max_total &&
           b.min_pondere <= heures_a_couvrir_ && heures_a_couvrir_ <= b.max_pondere;
}

Nombre ComptageExplication::compter(const std::vector<Remplacement>& remplacements) {
    // The inputs' search is empty: the same assignments give nothing.
    const bool inchanges = std::all_of(remplacements.begin(), remplacements.end(), [&](auto& r) {
        // Compares the contents, since `calculer` builds a new list each time. The service is not
        // compared: a new service that leaves the list as it was gives 0.
        return *r.candidats == *candidats_[r.enseignant];
    });
    if (inchanges || !bornes_tenues(remplacements)) return 0;

    std::vector<std::pair<std::size_t, PtrCandidats>> listes;
    for (const auto& r : remplacements) listes.emplace_back(r.enseignant, r.candidats);
    // Sorted by teacher so that the same replacements given in another order find the same stored
    // count.
    std::sort(listes.begin(), listes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::uint64_t cle = 0;
    for (const auto& [i, c] : listes) cle = melanger(melanger(cle, i), c->empreinte);
    auto& essais = essais_[cle];
    // Several entries can share a key, so the teachers and their full lists are compared before a
    // number is reused.
    for (const auto& essai : essais) {
        const bool memes = std::equal(essai.listes.begin(), essai.listes.end(), listes.begin(),
                                      listes.end(), [](const auto& a, const auto& b) {
                                          return a.first == b.first && *a.second == *b.second;
                                      });
        if (memes) return essai.nombre;
    }

    // Checked after the stored counts, which stay available once the time is up. The 0 returned
    // here is not stored: it means unknown, and `interrompu_` tells it from a real zero.
    if (Horloge::now() >= echeance_) {
        interrompu_ = true;
        return 0;
    }
    // A copy, so that the next count starts again from the unchanged inputs.
    DonneesSolutions donnees = donnees_;
    for (const auto& r : remplacements) {
        // The data may hold the teachers in another order, so the index goes through `positions_`.
        const std::size_t rang = positions_[r.enseignant];
        donnees.affectations[rang] = r.candidats->affectations;
        donnees.services[rang] = r.service.value_or(FicheEnseignant{}.horaire);
    }
    ++nb_comptages_;
    Nombre nombre = construire_liste_solutions(std::move(donnees), limites_).size();
    // Zeros are stored as well, which spares counting a fruitless change again.
    essais.push_back({std::move(listes), nombre});
    return nombre;
}

}  // namespace moteur

/*
 * Presents a set of solutions under pins and one sort criterion, and sums it up per teacher and
 * level. Each change of pin or order stores the request and calls `reconstruire`, which starts
 * again from `toutes_`, narrows it to the pins, then either gives that list as it is or puts the
 * walk `parcours_` in front of it. The synthesis is computed on first request, from exact tables
 * when `source_` is set and from the values found otherwise. `cout_affectation` stands apart from
 * the view's state: it gives the cost of one teacher's assignment under a criterion.
 */
#include "moteur/vue_solutions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "moteur/erreur.h"
#include "moteur/exploration.h"
#include "moteur/hors_de_portee.h"
#include "moteur/source_parcourue.h"

namespace moteur {

namespace {

// The steps the synthesis of a set too vast to count may take to settle each cell's numbers
// (about half a second).
constexpr std::uint64_t ETAPES_VALEURS_POSSIBLES = 20'000'000;

}  // namespace

const CaseSynthese* Synthese::case_de(const std::string& enseignant,
                                      const std::string& niveau) const {
    const auto e = std::find(enseignants.begin(), enseignants.end(), enseignant);
    const auto n = std::find(niveaux.begin(), niveaux.end(), niveau);
    // The test on `cases` matters even when both names are found, since the indexing below needs a
    // row to exist.
    if (e == enseignants.end() || n == niveaux.end() || cases.empty()) return nullptr;
    return &cases[static_cast<std::size_t>(e - enseignants.begin())]
                 [static_cast<std::size_t>(n - niveaux.begin())];
}

std::int64_t cout_affectation(Tri tri, const std::vector<std::int64_t>& comptes,
                              const std::vector<double>& heures,
                              std::pair<double, double> service) {
    switch (tri) {
        case Tri::canonique:
            return 0;
        case Tri::niveaux:
            // Counts the levels that have at least one group, however many: counts of 0, 2 and 1
            // cost 2.
            return std::count_if(comptes.begin(), comptes.end(),
                                 [](std::int64_t c) { return c > 0; });
        case Tri::equilibre: {
            // The teacher's hours summed in level order, as the hours of a solution are.
            double total = 0.0;
            // Stops at the shorter of the two vectors, so a level without known hours adds nothing
            // to the total.
            for (std::size_t n = 0; n < comptes.size() && n < heures.size(); ++n)
                total += heures[n] * static_cast<double>(comptes[n]);
            // Tenths of an hour, halves away from zero; bounded so that a hand-edited document
            // with absurd hours cannot overflow the sum of squares.
            const double dixiemes =
                std::clamp(std::round((total - service.first) * 10.0), -1.0e6, 1.0e6);
            // With 18 hours of service, a total of 19.5 gives 15 tenths and costs 225, and so does
            // 16.5, as the square ignores the sign. A total of 18.25 gives 2.5, rounded to 3, and
            // costs 9. The bound of a million tenths keeps one teacher's cost within 10^12.
            const auto e = static_cast<std::int64_t>(dixiemes);
            return e * e;
        }
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return 0;
}

VueSolutions::VueSolutions(ListeSolutions toutes) : toutes_(std::move(toutes)) { reconstruire({}); }

void VueSolutions::fixer(const Fixation& fixation, const LimitesComptage& limites) {
    const auto& d = toutes_.donnees();
    // `d` may be null, and the teacher is then unknown: the throw that follows protects the reads
    // of `d->niveaux` further down.
    const bool enseignant_connu = d && std::find(d->enseignants.begin(), d->enseignants.end(),
                                                 fixation.enseignant) != d->enseignants.end();
    if (!enseignant_connu)
        throw Erreur("Enseignant inconnu : " + entre_guillemets(fixation.enseignant));
    if (std::find(d->niveaux.begin(), d->niveaux.end(), fixation.niveau) == d->niveaux.end())
        throw Erreur("Niveau inconnu : " + entre_guillemets(fixation.niveau));
    auto meme = std::find_if(fixations_.begin(), fixations_.end(), [&](const Fixation& f) {
        return f.enseignant == fixation.enseignant && f.niveau == fixation.niveau;
    });
    // Replacing in place keeps one pin per teacher and level; two different numbers on the same
    // pair could not both hold in a solution.
    if (meme != fixations_.end())
        *meme = fixation;
    else
        fixations_.push_back(fixation);
    reconstruire(limites);
}

void VueSolutions::retirer_fixation(const std::string& enseignant, const std::string& niveau,
                                    const LimitesComptage& limites) {
    // Erasing nothing is accepted, and the rebuild then gives the same set again.
    std::erase_if(fixations_, [&](const Fixation& f) {
        return f.enseignant == enseignant && f.niveau == niveau;
    });
    reconstruire(limites);
}

void VueSolutions::retirer_fixations(const LimitesComptage& limites) {
    // With no pin left, the rebuild starts from `toutes_` itself and recounts nothing; only a
    // sorted view has its walk built again.
    fixations_.clear();
    reconstruire(limites);
}

void VueSolutions::trier(Tri tri, const LimitesComptage& limites) {
    // Refused before `tri_` changes, so the order in force survives the error. `canonique` is let
    // through for every source, as it needs no walk.
    if (tri != Tri::canonique && std::dynamic_pointer_cast<const SourceParcourue>(toutes_.source()))
        throw Erreur(texte_hors_de_portee("Le tri des solutions", *toutes_.donnees()));
    tri_ = tri;
    reconstruire(limites);
}

void VueSolutions::reconstruire(const LimitesComptage& limites) {
    // Both belong to the former set or order. `synthese_toutes_` is left alone, as neither pins
    // nor order change what it sums up.
    synthese_.reset();
    parcours_.reset();
    const auto& d = toutes_.donnees();
    if (!d) {
        // A plain list (or a search that stopped before counting): nothing to pin or sort.
        epinglees_.reset();
        liste_ = toutes_;
        return;
    }
    epinglees_ = fixations_.empty() ? d : appliquer_fixations(*d, fixations_);
    // The search's own tables answer pins, the synthesis and sorting when it can; pins then
    // recount only the teachers up to the last one pinned. Beyond the count, the pins are
    // searched for.
    const auto explorable = std::dynamic_pointer_cast<const SourceExplorable>(toutes_.source());
    const auto parcourue = std::dynamic_pointer_cast<const SourceParcourue>(toutes_.source());
    ListeSolutions base = toutes_;
    // Three ways to narrow the set: by the exact tables, by the search that finds solutions one
    // after another, or, for any other source, by building a list anew from the pinned data.
    if (!fixations_.empty())
        base = explorable  ? ListeSolutions(explorable->restreindre(*epinglees_, limites))
               : parcourue ? ListeSolutions(parcourue->restreindre(*epinglees_, limites))
                           : construire_liste_solutions(*epinglees_, limites);
    // Taken from `base` and not from `toutes_`, so the tables match the pinned set; null when that
    // set has none.
    source_ = std::dynamic_pointer_cast<const SourceExplorable>(base.source());
    if (tri_ == Tri::canonique) {
        liste_ = base;
        return;
    }
    parcours_ = std::make_shared<const ParcoursTrie>(*epinglees_, tri_, source_, limites);
    // The walk reorders the solutions of `base` without adding or losing any, so their number is
    // reused.
    liste_ = parcours_->liste(base.size());
}

std::optional<std::int64_t> VueSolutions::critere(std::uint64_t index) const {
    if (!parcours_) return std::nullopt;
    return parcours_->critere(index);
}

std::optional<std::pair<std::int64_t, Nombre>> VueSolutions::meilleurs() const {
    // An empty set can still have a walk when a criterion is chosen, so the list is tested as
    // well.
    if (!parcours_ || liste_.empty()) return std::nullopt;
    return parcours_->meilleurs();
}

const Synthese& VueSolutions::synthese(const LimitesComptage& limites) const {
    if (!synthese_) {
        // Asking for solution 0 is enough to tell whether the set is empty, without needing its
        // full size.
        if (!epinglees_ || !liste_.existe(0)) {
            synthese_ = Synthese{};
        } else if (!fixations_.empty()) {
            synthese_ = calculer(limites);
        } else {
            // The unpinned result is kept apart and copied, so pinning and then unpinning does not
            // compute it twice. `limites` therefore counts only for a call that has to compute.
            if (!synthese_toutes_) synthese_toutes_ = calculer(limites);
            synthese_ = synthese_toutes_;
        }
    }
    return *synthese_;
}

Synthese VueSolutions::calculer(const LimitesComptage& limites) const {
    if (source_)
        return synthese_par_affectation(source_->donnees_comptees(),
                                        source_->par_affectation(limites));
    // Reached only without exact tables. The search then gives values without counts, and
    // `ETAPES_VALEURS_POSSIBLES` bounds the effort spent on settling them.
    if (const auto parcourue = std::dynamic_pointer_cast<const SourceParcourue>(liste_.source()))
        return synthese_par_valeurs(
            parcourue->donnees_comptees(),
            parcourue->valeurs_possibles(ETAPES_VALEURS_POSSIBLES, limites.arret));
    return {};
}

}  // namespace moteur

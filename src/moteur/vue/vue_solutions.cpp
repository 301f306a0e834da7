/*
 * Holds a search's full list unchanged and derives from it the pinned and sorted list that callers
 * read. Changes to pins or criteria are stored first, then reconstruire derives the pinned data,
 * the source of its tables, the ordered walk and the list, in that order. The synthesis and the
 * impossible wishes are computed on first request and cached in mutable members, which a rebuild
 * empties. Sorting and wishes work from source_, while the synthesis can fall back on a
 * SourceParcourue when there are no such tables.
 */
#include "moteur/vue/vue_solutions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "moteur/erreur.h"
#include "moteur/tables/borne_niveaux.h"
#include "moteur/tables/hors_de_portee.h"
#include "moteur/tables/source_parcourue.h"
#include "moteur/tables/source_restreignable.h"
#include "moteur/vue/exploration.h"

namespace moteur {

namespace {

// The steps the synthesis of a set too vast to count may take to settle each cell's numbers
// (about half a second).
constexpr std::uint64_t ETAPES_VALEURS_POSSIBLES = 20'000'000;

}  // namespace

// Finds both names by linear search and uses their positions as indices into `cases`. The pointer
// refers to a cell inside this Synthese, so it must not outlive it or a reassignment of it.
const CaseSynthese* Synthese::case_de(const std::string& enseignant,
                                      const std::string& niveau) const {
    const auto e = std::find(enseignants.begin(), enseignants.end(), enseignant);
    const auto n = std::find(niveaux.begin(), niveaux.end(), niveau);
    if (e == enseignants.end() || n == niveaux.end() || cases.empty()) return nullptr;
    return &cases[static_cast<std::size_t>(e - enseignants.begin())]
                 [static_cast<std::size_t>(n - niveaux.begin())];
}

// The rebuild fills liste_ and source_ at once, so the view can be read before any pin or order is
// set.
VueSolutions::VueSolutions(ListeSolutions toutes) : toutes_(std::move(toutes)) { reconstruire({}); }

void VueSolutions::fixer(const Fixation& fixation, const LimitesComptage& limites) {
    const auto& d = toutes_.donnees();
    const bool enseignant_connu = d && std::find(d->enseignants.begin(), d->enseignants.end(),
                                                 fixation.enseignant) != d->enseignants.end();
    // Without search data no teacher is known, so every pin is refused here; past this test `d` is
    // not null.
    if (!enseignant_connu)
        throw Erreur("Enseignant inconnu : " + entre_guillemets(fixation.enseignant));
    if (std::find(d->niveaux.begin(), d->niveaux.end(), fixation.niveau) == d->niveaux.end())
        throw Erreur("Niveau inconnu : " + entre_guillemets(fixation.niveau));
    auto meme = std::find_if(fixations_.begin(), fixations_.end(), [&](const Fixation& f) {
        return f.enseignant == fixation.enseignant && f.niveau == fixation.niveau;
    });
    // One pin per teacher and level: pinning 2 groups and then 3 on the same pair leaves only 3.
    // Keeping both would leave that teacher no candidate, since candidates must agree with every
    // pin.
    if (meme != fixations_.end())
        *meme = fixation;
    else
        fixations_.push_back(fixation);
    reconstruire(limites);
}

void VueSolutions::retirer_fixation(const std::string& enseignant, const std::string& niveau,
                                    const LimitesComptage& limites) {
    // A pair that has no pin is no error; the view is rebuilt all the same.
    std::erase_if(fixations_, [&](const Fixation& f) {
        return f.enseignant == enseignant && f.niveau == niveau;
    });
    reconstruire(limites);
}

void VueSolutions::retirer_fixations(const LimitesComptage& limites) {
    fixations_.clear();
    reconstruire(limites);
}

void VueSolutions::trier(Tri tri, const LimitesComptage& limites) {
    trier(std::vector<Tri>{tri}, limites);
}

// Every check runs on `retenus` before criteres_ is touched, so a refused order keeps the previous
// one. Canonical entries are dropped before the count, so they do not use up the maximum, but a
// repeated criterion does.
void VueSolutions::trier(const std::vector<Tri>& criteres, const LimitesComptage& limites) {
    std::vector<Tri> retenus;
    for (const Tri tri : criteres)
        if (tri != Tri::canonique) retenus.push_back(tri);
    if (retenus.size() > NB_CRITERES_MAX)
        throw Erreur("Les solutions se trient par " + std::to_string(NB_CRITERES_MAX) +
                     " critères au plus");
    // The test looks at the whole search, not at the pinned list, so pins do not lift the refusal.
    // An empty order skips it.
    if (!retenus.empty() && std::dynamic_pointer_cast<const SourceParcourue>(toutes_.source()))
        throw Erreur(texte_hors_de_portee("Le tri des solutions", *toutes_.donnees()));
    if (std::find(retenus.begin(), retenus.end(), Tri::continuite) != retenus.end() &&
        !parametres_.reference)
        throw Erreur(
            "Le tri par continuité demande une répartition de référence : choisissez-en une");
    criteres_ = std::move(retenus);
    reconstruire(limites);
}

void VueSolutions::definir_parametres(ParametresCriteres parametres,
                                      const LimitesComptage& limites) {
    if (parametres.reference && toutes_.donnees())
        verifier_reference(*parametres.reference, toutes_.donnees()->niveaux);
    parametres_ = std::move(parametres);
    if (!parametres_.reference) std::erase(criteres_, Tri::continuite);
    // Cleared here as well because the wishes may have changed and no rebuild runs when criteres_
    // is empty.
    voeux_impossibles_.reset();
    if (!criteres_.empty()) reconstruire(limites);
}

// Needs source_ to be set; `j` follows the order of its counted data. A teacher beyond the end of
// `services` gets the default hours of FicheEnseignant.
ProfilEnseignant VueSolutions::profil(std::size_t j) const {
    const DonneesSolutions& d = source_->donnees_comptees();
    const auto service = j < d.services.size() ? d.services[j] : FicheEnseignant{}.horaire;
    return profil_enseignant(d.enseignants[j], d.niveaux, service, parametres_);
}

// Entry [j][a] matches assignment a of teacher j in source_'s counted data, so these costs fit
// only the tables of that same source.
std::vector<std::vector<VecteurCouts>> VueSolutions::couts(const std::vector<Tri>& criteres) const {
    const DonneesSolutions& d = source_->donnees_comptees();
    std::vector<std::vector<VecteurCouts>> couts(d.enseignants.size());
    for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
        const ProfilEnseignant profil = this->profil(j);
        for (const auto& a : d.affectations[j])
            couts[j].push_back(couts_affectation(criteres, a, d.heures, profil));
    }
    return couts;
}

PartsNiveaux VueSolutions::parts(const std::vector<Tri>& criteres) const {
    const DonneesSolutions& d = source_->donnees_comptees();
    // A part for every number of groups a teacher may take on each level: none at all for a
    // document too large for the bound they serve (millions of groups).
    if (tables::BorneNiveaux::trop_grande(d.enseignants.size(), d.effectifs)) return {};
    PartsNiveaux parts(d.enseignants.size());
    for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
        const ProfilEnseignant profil = this->profil(j);
        parts[j].resize(d.effectifs.size());
        // The bound is inclusive because taking no group is a case too: a level with 3 groups
        // gives four parts, for 0 to 3, and `g` is the index.
        for (std::size_t n = 0; n < d.effectifs.size(); ++n)
            for (std::int64_t g = 0; g <= d.effectifs[n]; ++g)
                parts[j][n].push_back(parts_niveau(criteres, n, g, profil));
    }
    return parts;
}

// synthese_toutes_ is deliberately left alone: it depends only on toutes_, which neither pins nor
// order change.
void VueSolutions::reconstruire(const LimitesComptage& limites) {
    synthese_.reset();
    parcours_.reset();
    voeux_impossibles_.reset();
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
    const auto restreignable =
        std::dynamic_pointer_cast<const SourceRestreignable>(toutes_.source());
    ListeSolutions base = toutes_;
    if (!fixations_.empty())
        base = restreignable ? ListeSolutions(restreignable->restreindre(*epinglees_, limites))
                             : construire_liste_solutions(*epinglees_, limites);
    // Taken from the pinned list rather than from toutes_, so that costs, parts and synthesis
    // index the pinned candidates. It is null when that list's source is of another kind.
    source_ = std::dynamic_pointer_cast<const SourceExplorable>(base.source());
    if (criteres_.empty()) {
        liste_ = base;
        return;
    }
    // A null source goes with empty costs and parts, which the walk accepts for an empty set.
    // Sorting only reorders, so the list keeps the size of `base`.
    parcours_ = std::make_shared<const ParcoursTrie>(
        source_, source_ ? couts(criteres_) : std::vector<std::vector<VecteurCouts>>{},
        source_ ? parts(criteres_) : PartsNiveaux{}, criteres_.size(), limites);
    liste_ = parcours_->liste(base.size());
}

std::optional<std::vector<std::int64_t>> VueSolutions::valeurs_criteres(std::uint64_t index) const {
    if (!parcours_) return std::nullopt;
    return parcours_->criteres(index);
}

std::optional<std::int64_t> VueSolutions::critere(std::uint64_t index) const {
    if (!parcours_) return std::nullopt;
    // A walk is built only for at least one criterion, so there is a first value.
    return parcours_->criteres(index).front();
}

std::optional<Meilleurs> VueSolutions::meilleurs() const {
    if (!parcours_ || liste_.empty()) return std::nullopt;
    return parcours_->meilleurs();
}

const std::vector<std::string>& VueSolutions::voeux_impossibles(
    const LimitesComptage& limites) const {
    // The optional tells "not computed yet" from "computed and empty", so an empty answer is not
    // worked out again. The returned reference holds until the next change to the view.
    if (!voeux_impossibles_) {
        // Built aside, so that tables stopped half way leave nothing behind.
        std::vector<std::string> noms;
        if (source_ && !parametres_.voeux.empty()) {
            const auto tables =
                source_->couts_minimaux(couts({Tri::voeux}), parts({Tri::voeux}), limites);
            const DonneesSolutions& d = source_->donnees_comptees();
            // The least total wish cost from the first teacher on, with all groups still to place.
            // At 0 some solution grants every wish, so no name is listed.
            if (tables->minimum(0, d.effectifs)[0] > 0) {
                const std::vector<bool> sans_cout = tables->sans_cout_au_minimum();
                // A teacher who costs nothing in at least one of the closest solutions is left
                // out, as is one who has no wish entry.
                for (std::size_t j = 0; j < d.enseignants.size(); ++j)
                    if (!sans_cout[j] && parametres_.voeux.chercher(d.enseignants[j]))
                        noms.push_back(d.enseignants[j]);
            }
        }
        voeux_impossibles_ = std::move(noms);
    }
    return *voeux_impossibles_;
}

// If the computation is stopped by an exception, nothing is cached and a later call starts again.
const Synthese& VueSolutions::synthese(const LimitesComptage& limites) const {
    if (!synthese_) {
        if (!epinglees_ || !liste_.existe(0)) {
            synthese_ = Synthese{};
        } else if (!fixations_.empty()) {
            synthese_ = calculer(limites);
        } else {
            // Copied rather than moved, so the full synthesis survives the next rebuild and serves
            // again once the pins are gone, whatever the order.
            if (!synthese_toutes_) synthese_toutes_ = calculer(limites);
            synthese_ = synthese_toutes_;
        }
    }
    return *synthese_;
}

// Exact counts come first, read from source_ and not from the sorted list, so the order has no
// effect on them. Otherwise a walked search gives the values found within the step bound, and only
// the stop signal of `limites` applies.
Synthese VueSolutions::calculer(const LimitesComptage& limites) const {
    if (source_)
        return synthese_par_affectation(source_->donnees_comptees(),
                                        source_->par_affectation(limites));
    if (const auto parcourue = std::dynamic_pointer_cast<const SourceParcourue>(liste_.source()))
        return synthese_par_valeurs(
            parcourue->donnees_comptees(),
            parcourue->valeurs_possibles(ETAPES_VALEURS_POSSIBLES, limites.arret));
    return {};
}

}  // namespace moteur

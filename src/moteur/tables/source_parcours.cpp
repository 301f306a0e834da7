#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>

#include "moteur/tables/donnees.h"
#include "moteur/tables/parcours.h"
#include "moteur/tables/source_parcourue.h"

namespace moteur::tables {

namespace {

// Descents of the estimate, and the steps they may take (a few tenths of a second).
constexpr std::size_t DESCENTES = 20'000;
constexpr std::uint64_t ETAPES_ESTIMATION = 2'000'000;
// The time the numbers possible in each cell may take, beyond their steps.
constexpr std::chrono::milliseconds DUREE_VALEURS{600};
// Of it, the solutions drawn at random, which stop sooner once this many in a row bring no
// number not found yet.
constexpr std::chrono::milliseconds DUREE_TIRAGES{200};
constexpr std::size_t TIRAGES_SANS_NOUVEAU = 256;

template <typename Ops>
class SourceParcours final : public SourceParcourue {
  public:
    SourceParcours(DonneesSolutions d, std::vector<Classes> classes, const Disposition& disposition,
                   LimitesComptage limites)
        : d_(std::move(d)),
          espace_(std::make_shared<const Espace<Ops>>(d_, std::move(classes), disposition)),
          parcours_(std::make_unique<Parcours<Ops>>(*espace_)),
          limites_(limites) {
        limites_.budget_etapes = 0;
        limites_.budget_octets = 0;
    }

    Nombre taille() const override { return Nombre(static_cast<unsigned long>(trouvees_.size())); }
    bool exacte() const override { return fini_; }
    bool existe(const Nombre& index) const override {
        if (index < 0) return false;
        Travail travail(limites_);
        while (!fini_ && Nombre(static_cast<unsigned long>(trouvees_.size())) <= index) {
            if (parcours_->suivante(travail))
                trouvees_.push_back(parcours_->choix());
            else
                fini_ = true;
        }
        return index < taille();
    }
    Solution solution(const Nombre& index) const override {
        if (!existe(index)) throw std::out_of_range("indice de solution hors limites");
        return solution_des_choix(d_, trouvees_[index.get_ui()]);
    }
    std::optional<double> estimation() const override {
        // The first solution tells an empty search from one too vast to count.
        existe(0);
        const auto trouvees = static_cast<double>(trouvees_.size());
        if (fini_) return trouvees;
        if (!estimation_) estimation_ = parcours_->estimer(DESCENTES, ETAPES_ESTIMATION);
        // The descents may all die or overflow: the solutions found are a floor, the largest
        // double a ceiling, so the estimate is always a number that can be written.
        if (!std::isfinite(*estimation_)) return std::numeric_limits<double>::max();
        return std::max(*estimation_, trouvees);
    }

    const DonneesSolutions& donnees_comptees() const override { return d_; }

    std::shared_ptr<const ListeSolutions::Source> restreindre(
        const DonneesSolutions& restreintes, const LimitesComptage& limites) const override {
        DonneesSolutions d = restreintes;
        normaliser(d);
        if (vide_d_emblee(d)) return source_vide();
        auto classes = symetries_de(d).par_couche;
        LimitesComptage restreintes_limites = limites_;
        restreintes_limites.arret = limites.arret;
        return std::make_shared<const SourceParcours>(
            std::move(d), std::move(classes), espace_->ops().disposition, restreintes_limites);
    }

    std::vector<std::vector<ValeursPossibles>> valeurs_possibles(
        std::uint64_t etapes, const std::stop_token& arret) const override;

  private:
    // Whether some solution gives teacher j a on level n, within `etapes` steps: its
    // choices, none when there is none, and nothing known beyond the steps.
    struct Essai {
        bool connu = false;
        std::optional<std::vector<std::size_t>> choix;
    };
    Essai essayer(std::size_t j, std::size_t n, std::int64_t v, std::uint64_t etapes,
                  const std::stop_token& arret) const;
    // The limits of the job, within `etapes` steps, stopped by `arret`.
    LimitesComptage limites_de(std::uint64_t etapes, const std::stop_token& arret) const {
        LimitesComptage limites = limites_;
        limites.etapes = std::min(limites.etapes, etapes);
        limites.arret = arret;
        return limites;
    }

    DonneesSolutions d_;
    std::shared_ptr<const Espace<Ops>> espace_;
    mutable std::unique_ptr<Parcours<Ops>> parcours_;
    mutable std::vector<std::vector<std::size_t>> trouvees_;
    mutable bool fini_ = false;
    mutable std::optional<double> estimation_;
    // Those of the job that made it, its stop included: the walk goes on as solutions are
    // asked for, and a job that stops it drops the list.
    LimitesComptage limites_;
};

template <typename Ops>
typename SourceParcours<Ops>::Essai SourceParcours<Ops>::essayer(
    std::size_t j, std::size_t n, std::int64_t v, std::uint64_t etapes,
    const std::stop_token& arret) const {
    DonneesSolutions d = d_;
    std::vector<std::size_t> origine;  // the index of each kept assignment in d_
    auto& liste = d.affectations[j];
    std::vector<std::vector<std::int64_t>> gardees;
    for (std::size_t a = 0; a < liste.size(); ++a) {
        if (liste[a][n] != v) continue;
        gardees.push_back(liste[a]);
        origine.push_back(a);
    }
    liste = std::move(gardees);
    if (vide_d_emblee(d)) return {true, std::nullopt};
    const Espace<Ops> espace(d, symetries_de(d).par_couche, espace_->ops().disposition);
    Parcours<Ops> parcours(espace);
    Travail travail(limites_de(etapes, arret));
    try {
        if (!parcours.suivante(travail)) return {true, std::nullopt};
    } catch (const Erreur&) {
        return {};  // beyond the steps: not known
    }
    std::vector<std::size_t> choix = parcours.choix();
    choix[j] = origine[choix[j]];
    return {true, std::move(choix)};
}

template <typename Ops>
std::vector<std::vector<ValeursPossibles>> SourceParcours<Ops>::valeurs_possibles(
    std::uint64_t etapes, const std::stop_token& arret) const {
    const std::size_t k = d_.enseignants.size(), l = d_.niveaux.size();
    // Per teacher and level, each number of groups among its assignments: found in a
    // solution (true), shown in none (false), or not known yet.
    std::vector<std::vector<std::map<std::int64_t, std::optional<bool>>>> verdicts(
        k, std::vector<std::map<std::int64_t, std::optional<bool>>>(l));
    for (std::size_t j = 0; j < k; ++j)
        for (const auto& a : d_.affectations[j])
            for (std::size_t n = 0; n < l; ++n) verdicts[j][n][a[n]];
    // Marks the numbers of a solution as found; whether one was not yet.
    const auto noter = [&](const std::vector<std::size_t>& choix) {
        bool nouveau = false;
        for (std::size_t j = 0; j < k; ++j) {
            for (std::size_t n = 0; n < l; ++n) {
                std::optional<bool>& connu = verdicts[j][n][d_.affectations[j][choix[j]][n]];
                nouveau |= connu != true;
                connu = true;
            }
        }
        return nouveau;
    };
    existe(0);
    for (const auto& choix : trouvees_) noter(choix);
    // Each pinned try below builds the states of its own department: on large ones their
    // number, not their steps, makes the time; past DUREE_VALEURS the cells left are not known.
    const auto limite = std::chrono::steady_clock::now() + DUREE_VALEURS;
    // Solutions drawn at random first give most numbers at little cost, on large departments
    // far more than the pinned tries have time for: those then look for the rest only.
    // Reproducible: the draws are seeded.
    std::uint64_t restantes = etapes;
    {
        std::mt19937_64 alea(0x74697261676573ull);
        Travail travail(limites_de(etapes / 4, arret));
        const auto fin = std::chrono::steady_clock::now() + DUREE_TIRAGES;
        try {
            for (std::size_t sans_nouveau = 0;
                 sans_nouveau < TIRAGES_SANS_NOUVEAU && std::chrono::steady_clock::now() < fin;) {
                const auto choix = parcours_->au_hasard(alea, travail);
                sans_nouveau = choix && noter(*choix) ? 0 : sans_nouveau + 1;
            }
        } catch (const Erreur&) {
            // Beyond their steps: the pinned tries go on from what was drawn.
        }
        restantes -= std::min(restantes, travail.etapes_faites());
    }
    std::size_t ouverts = 0;
    for (const auto& ligne : verdicts)
        for (const auto& valeurs : ligne)
            for (const auto& [v, connu] : valeurs) ouverts += connu ? 0 : 1;
    const std::uint64_t par_essai =
        std::max<std::uint64_t>(restantes / std::max<std::size_t>(ouverts, 1), 10'000);
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            for (auto& [v, connu] : verdicts[j][n]) {
                if (connu || restantes == 0) continue;
                if (std::chrono::steady_clock::now() > limite) restantes = 0;
                if (restantes == 0) continue;
                const std::uint64_t part = std::min(par_essai, restantes);
                restantes -= part;
                const Essai essai = essayer(j, n, v, part, arret);
                if (!essai.connu) continue;
                if (essai.choix)
                    noter(*essai.choix);
                else
                    connu = false;
            }
        }
    }
    std::vector<std::vector<ValeursPossibles>> resultat(k, std::vector<ValeursPossibles>(l));
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t n = 0; n < l; ++n) {
            ValeursPossibles& c = resultat[j][n];
            c.determinees = true;
            for (const auto& [v, connu] : verdicts[j][n]) {
                if (!connu)
                    c.determinees = false;
                else if (*connu)
                    c.valeurs.push_back(v);
            }
        }
    }
    return resultat;
}

}  // namespace

ListeSolutions liste_par_parcours(DonneesSolutions donnees, std::vector<Classes> classes,
                                  const Disposition& disposition, LimitesComptage limites) {
    if (disposition.nb_mots() == 1)
        return ListeSolutions(std::make_shared<const SourceParcours<OpsMot>>(
            std::move(donnees), std::move(classes), disposition, limites));
    return ListeSolutions(std::make_shared<const SourceParcours<OpsMots>>(
        std::move(donnees), std::move(classes), disposition, limites));
}

}  // namespace moteur::tables

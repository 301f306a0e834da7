#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/vue/criteres.h"

namespace moteur {

// A teacher's number of groups of one level that every solution of the view must have.
struct Fixation {
    std::string enseignant;
    std::string niveau;
    std::int64_t groupes = 0;
    friend bool operator==(const Fixation&, const Fixation&) = default;
};

// The best values of an order's criteria over a set, and how many solutions reach them.
struct Meilleurs {
    std::vector<std::int64_t> criteres;
    Nombre nombre;
    friend bool operator==(const Meilleurs&, const Meilleurs&) = default;
};

// One teacher and one level over the view's set: the number of solutions for each number of
// groups that occurs (ascending, none with no solution), and the least and most of them.
struct CaseSynthese {
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::vector<std::pair<std::int64_t, Nombre>> solutions;
    // Beyond the exact count (VueSolutions::exacte() false), `solutions` is empty: `valeurs`
    // are the numbers found in some solution, and `determinee` tells whether every other one
    // was shown to be in none (otherwise some are not known). With the count, `valeurs` are
    // those of `solutions`.
    std::vector<std::int64_t> valeurs;
    bool determinee = true;

    bool forcee() const { return determinee && min == max; }
};

// Every teacher and level of the search: `cases[e][n]` for teacher `enseignants[e]` (ascending
// name order) and level `niveaux[n]` (the engine's order). Empty when the set is empty.
struct Synthese {
    std::vector<std::string> enseignants;
    std::vector<std::string> niveaux;
    std::vector<std::vector<CaseSynthese>> cases;

    // The cell of a teacher and level, or none when either is unknown or the set is empty.
    const CaseSynthese* case_de(const std::string& enseignant, const std::string& niveau) const;
};

// A view of a search's solutions: pins that every listed solution satisfies, and an order.
// Its count, synthesis and solution i are those of the pinned set in the chosen order; the
// list it gives out reads like any list of solutions, so the windows, the reports and the
// command line show the same thing. With no pin and the canonical order, `liste()` is the
// search's own list. Not thread-safe, like the rest of the engine.
class VueSolutions {
  public:
    VueSolutions() = default;
    explicit VueSolutions(ListeSolutions toutes);

    // Every solution of the search, whatever the pins and the order.
    const ListeSolutions& toutes() const { return toutes_; }

    // Pins. `fixer` replaces a pin on the same teacher and level; an unknown teacher or level
    // raises Erreur (French message naming it). Each change counts the new set within
    // `limites`; stopped (Annulation) or refused, it leaves the view in an unspecified state:
    // work on a copy when the change may be cancelled.
    const std::vector<Fixation>& fixations() const { return fixations_; }
    void fixer(const Fixation& fixation, const LimitesComptage& limites = {});
    void retirer_fixation(const std::string& enseignant, const std::string& niveau,
                          const LimitesComptage& limites = {});
    void retirer_fixations(const LimitesComptage& limites = {});

    // The order: up to NB_CRITERES_MAX criteria, the second deciding between solutions of
    // the same first value, and so on; none for the canonical order. `tri()` is the first.
    const std::vector<Tri>& criteres() const { return criteres_; }
    Tri tri() const { return criteres_.empty() ? Tri::canonique : criteres_.front(); }
    // Raises Erreur (French message saying why and what would help) when the number of
    // solutions is not known exactly, when `continuite` is asked for without a reference, or
    // for more than NB_CRITERES_MAX criteria. `Tri::canonique` in a list counts for nothing.
    // The new order's tables are built within `limites`.
    void trier(Tri tri, const LimitesComptage& limites = {});
    void trier(const std::vector<Tri>& criteres, const LimitesComptage& limites = {});

    // The wishes and the reference the criteria weigh. A new reference is checked against the
    // search's levels (Erreur naming the unknown level); removing it while `continuite` sorts
    // leaves the canonical order. The order is rebuilt within `limites`.
    const ParametresCriteres& parametres() const { return parametres_; }
    void definir_parametres(ParametresCriteres parametres, const LimitesComptage& limites = {});

    // The pinned set in the current order (solution i rebuilt on demand).
    const ListeSolutions& liste() const { return liste_; }
    Nombre size() const { return liste_.size(); }
    // Whether the number of solutions is known exactly; otherwise they come from a search that
    // finds them one after another (size() is the number found so far, liste().estimation() an
    // estimate of their number), the pins are searched, the synthesis gives the numbers found,
    // and the solutions cannot be sorted.
    bool exacte() const { return liste_.exacte(); }

    // The criteria's values of solution `index` of `liste()`, one per criterion of the order;
    // none in canonical order. `critere` gives the first.
    std::optional<std::vector<std::int64_t>> valeurs_criteres(std::uint64_t index) const;
    std::optional<std::int64_t> critere(std::uint64_t index) const;
    // The best values of the criteria over the pinned set (lexicographically) and how many
    // solutions reach them all; none in canonical order or when the set is empty.
    std::optional<Meilleurs> meilleurs() const;

    // The teachers (ascending names) whose wishes are missed in every solution of the pinned
    // set that is closest to the wishes, when even those miss some (the least `voeux` is above
    // 0); read from the least-cost tables, whatever the order. Empty without wishes, for an
    // empty set, and beyond the exact count. Computed when first asked for after a change,
    // within `limites`.
    const std::vector<std::string>& voeux_impossibles(const LimitesComptage& limites = {}) const;

    // Per teacher and level, over the pinned set. Computed when first asked for after a change,
    // within `limites`.
    const Synthese& synthese(const LimitesComptage& limites = {}) const;

  private:
    void reconstruire(const LimitesComptage& limites);
    // Teacher j of the pinned set's search as the criteria see it.
    ProfilEnseignant profil(std::size_t j) const;
    // Each teacher's costs under `criteres`, for the assignments of the pinned set's search.
    std::vector<std::vector<VecteurCouts>> couts(const std::vector<Tri>& criteres) const;
    // What each level brings to them, for every number of groups of each level (none beyond a
    // size, see BorneNiveaux).
    PartsNiveaux parts(const std::vector<Tri>& criteres) const;
    // The synthesis of the pinned set, from the search's tables when it can.
    Synthese calculer(const LimitesComptage& limites) const;

    ListeSolutions toutes_;
    std::vector<Fixation> fixations_;
    std::vector<Tri> criteres_;
    ParametresCriteres parametres_;
    ListeSolutions liste_;
    // The search's data with the pins applied (candidates that disagree removed).
    std::shared_ptr<const DonneesSolutions> epinglees_;
    // The pinned set's search, when its tables can answer the synthesis and the sorting.
    std::shared_ptr<const class SourceExplorable> source_;
    // The ordered walk of the current set, when sorted.
    std::shared_ptr<const class ParcoursTrie> parcours_;
    mutable std::optional<Synthese> synthese_;
    // The synthesis of every solution, kept while pins come and go: removing the last pin
    // shows it again at once.
    mutable std::optional<Synthese> synthese_toutes_;
    mutable std::optional<std::vector<std::string>> voeux_impossibles_;
};

}  // namespace moteur

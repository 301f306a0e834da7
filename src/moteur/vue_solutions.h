#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/table_solutions.h"

namespace moteur {

// A teacher's number of groups of one level that every solution of the view must have.
struct Fixation {
    std::string enseignant;
    std::string niveau;
    std::int64_t groupes = 0;
    friend bool operator==(const Fixation&, const Fixation&) = default;
};

// The order of the view's solutions. Ties of a criterion keep the canonical order.
enum class Tri {
    canonique,  // ascending canonical key, as the search lists them
    niveaux,    // fewest levels per teacher, added over the teachers
    equilibre,  // overtime spread evenly: sum over teachers of e², e = hours - HP in tenths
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

    Tri tri() const { return tri_; }
    // Raises Erreur (French message saying why and what would help) when the number of
    // solutions is not known exactly.
    void trier(Tri tri, const LimitesComptage& limites = {});

    // The pinned set in the current order (solution i rebuilt on demand).
    const ListeSolutions& liste() const { return liste_; }
    Nombre size() const { return liste_.size(); }
    // Whether the number of solutions is known exactly; otherwise they come from a search that
    // finds them one after another (size() is the number found so far, liste().estimation() an
    // estimate of their number), the pins are searched, the synthesis gives the numbers found,
    // and the solutions cannot be sorted.
    bool exacte() const { return liste_.exacte(); }

    // The criterion's value of solution `index` of `liste()`; none in canonical order.
    std::optional<std::int64_t> critere(std::uint64_t index) const;
    // The best value of the criterion over the pinned set and how many solutions reach it;
    // none in canonical order or when the set is empty.
    std::optional<std::pair<std::int64_t, Nombre>> meilleurs() const;

    // Per teacher and level, over the pinned set. Computed when first asked for after a change,
    // within `limites`.
    const Synthese& synthese(const LimitesComptage& limites = {}) const;

  private:
    void reconstruire(const LimitesComptage& limites);
    // The synthesis of the pinned set, from the search's tables when it can.
    Synthese calculer(const LimitesComptage& limites) const;

    ListeSolutions toutes_;
    std::vector<Fixation> fixations_;
    Tri tri_ = Tri::canonique;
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
};

// The value of a sort criterion for one teacher's assignment (counts in level order), given
// the hours of one group per level and the teacher's service.
std::int64_t cout_affectation(Tri tri, const std::vector<std::int64_t>& comptes,
                              const std::vector<double>& heures, std::pair<double, double> service);

}  // namespace moteur

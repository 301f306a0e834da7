#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/tables/source_restreignable.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/tables/vecteur_couts.h"

namespace moteur {

// The least cost of the teachers from each depth on covering a remainder exactly, for a walk
// in ascending order of criteria that add up over the teachers (costs compared
// lexicographically).
class CoutsMinimaux {
  public:
    virtual ~CoutsMinimaux() = default;
    // COUTS_INFINIS when they cannot. `reste`: groups per level, none negative or beyond a
    // level's.
    virtual VecteurCouts minimum(std::size_t j, const std::vector<std::int64_t>& reste) const = 0;
    // The number of solutions that reach the least cost of all.
    virtual Nombre nombre_au_minimum() const = 0;
    // For each teacher, whether some solution at the least cost of all gives it an assignment
    // of no cost: found by walking down the least-cost tables along the choices that keep the
    // least cost, never by listing solutions.
    virtual std::vector<bool> sans_cout_au_minimum() const = 0;

    // Tables may hold only the states that some solution of a cost at most a bound goes
    // through: minimum() is then exact for a state when a solution through it costs at most
    // the bound, and may be COUTS_INFINIS otherwise. None: exact everywhere.
    virtual std::optional<VecteurCouts> borne() const { return std::nullopt; }
    // Raises the bound, with more states; false when the tables are exact everywhere already.
    // Not thread-safe, like the rest of the engine.
    virtual bool elargir() const { return false; }
};

// A search's solutions that can answer the view's questions from the search's own count
// tables, so that pins, the synthesis and sorting cost little more than the count.
// Each question below works within `limites` (Erreur beyond, Annulation when stopped).
class SourceExplorable : public SourceRestreignable {
  public:
    // For each teacher and assignment, the number of solutions in which the teacher takes it.
    virtual std::vector<std::vector<Nombre>> par_affectation(
        const LimitesComptage& limites = {}) const = 0;

    // The least costs of the rest for the cost `couts[j][a]` of each teacher's assignment;
    // `parts` what each level brings to them, which guides the tables of the first solutions
    // in order when the costs tell levels apart (empty: nothing known).
    virtual std::shared_ptr<const CoutsMinimaux> couts_minimaux(
        const std::vector<std::vector<VecteurCouts>>& couts, const PartsNiveaux& parts,
        const LimitesComptage& limites = {}) const = 0;

    // The rank of a distribution in canonical order: the inverse of solution(i), read from the
    // count tables without listing anything. `choix[j]` is the index of teacher j's assignment
    // in donnees_comptees().affectations[j]. Returns i such that solution(i) gives those
    // assignments, or none when they do not cover every level's groups exactly (too few
    // indices, or one out of range, gives none too).
    virtual std::optional<Nombre> rang(const std::vector<std::size_t>& choix) const = 0;
};

}  // namespace moteur

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/nombre.h"
#include "moteur/tables/source_explorable.h"
#include "moteur/tables/source_parcourue.h"
#include "moteur/tables/table_solutions.h"
#include "moteur/vue/vue_solutions.h"

namespace moteur {

// The data with each teacher's candidates cut to those that agree with every pin.
std::shared_ptr<const DonneesSolutions> appliquer_fixations(const DonneesSolutions& donnees,
                                                            const std::vector<Fixation>& fixations);

// The synthesis from the number of solutions in which each teacher takes each of its
// assignments (`comptes[j][a]` for the assignments of `normalisees`, sorted as the search sorts
// them).
Synthese synthese_par_affectation(const DonneesSolutions& normalisees,
                                  const std::vector<std::vector<Nombre>>& comptes);

// The synthesis of a set too vast to count: the numbers found per teacher and level.
Synthese synthese_par_valeurs(const DonneesSolutions& normalisees,
                              const std::vector<std::vector<ValeursPossibles>>& valeurs);

// The solutions in ascending order of criteria that add up over the teachers, compared
// lexicographically, ties in canonical order, walked best first: the exact least costs of the
// rest of every state guide the walk, so the first solutions come without enumerating the
// others.
class ParcoursTrie : public std::enable_shared_from_this<ParcoursTrie> {
  public:
    // `source`: the search whose tables give the least costs of the rest; none when the set is
    // empty. `couts[j][a]`: the costs of assignment a of teacher j of its counted data, of which
    // the first `nb_criteres` are the order's; `parts`, what each level brings to them (see
    // PartsNiveaux). `limites` bound those tables and can stop them (Annulation).
    ParcoursTrie(std::shared_ptr<const SourceExplorable> source,
                 std::vector<std::vector<VecteurCouts>> couts, const PartsNiveaux& parts,
                 std::size_t nb_criteres, const LimitesComptage& limites = {});
    ~ParcoursTrie();

    // A list of `taille` solutions (the set's count) read in this order.
    ListeSolutions liste(Nombre taille) const;
    // The criteria's values of solution `index` in this order.
    std::vector<std::int64_t> criteres(std::uint64_t index) const;
    // The least values and the number of solutions that reach them; none for an empty set.
    std::optional<Meilleurs> meilleurs() const;
    // Solution `index` in this order.
    Solution solution(std::uint64_t index) const;

  private:
    struct Marche;
    std::unique_ptr<Marche> marche_;
};

}  // namespace moteur

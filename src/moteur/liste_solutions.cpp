/*
 * Serves a ListeSolutions from a vector held in memory, which depuis moves into a source shared by
 * the copies of the list.
 */
#include "moteur/liste_solutions.h"

#include <stdexcept>

namespace moteur {

namespace {

class SourceListe final : public ListeSolutions::Source {
  public:
    explicit SourceListe(std::vector<Solution> solutions) : solutions_(std::move(solutions)) {}
    Nombre taille() const override { return Nombre(static_cast<unsigned long>(solutions_.size())); }
    Solution solution(const Nombre& index) const override {
        // Tested before narrowing: get_ui keeps only the low bits, so a huge index could come out
        // as a valid one.
        if (index < 0 || !index.fits_ulong_p())
            throw std::out_of_range("indice de solution hors limites");
        return solutions_.at(index.get_ui());
    }

  private:
    std::vector<Solution> solutions_;
};

}  // namespace

ListeSolutions ListeSolutions::depuis(std::vector<Solution> solutions) {
    return ListeSolutions(std::make_shared<const SourceListe>(std::move(solutions)));
}

}  // namespace moteur

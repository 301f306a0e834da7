#include "moteur/liste_solutions.h"

namespace moteur {

namespace {

class SourceListe final : public ListeSolutions::Source {
  public:
    explicit SourceListe(std::vector<Solution> solutions) : solutions_(std::move(solutions)) {}
    std::uint64_t taille() const override { return solutions_.size(); }
    Solution solution(std::uint64_t index) const override { return solutions_.at(index); }

  private:
    std::vector<Solution> solutions_;
};

}  // namespace

ListeSolutions ListeSolutions::depuis(std::vector<Solution> solutions) {
    return ListeSolutions(std::make_shared<const SourceListe>(std::move(solutions)));
}

}  // namespace moteur

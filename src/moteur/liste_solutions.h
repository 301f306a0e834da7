#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "moteur/nombre.h"
#include "moteur/types.h"

namespace moteur {

struct DonneesSolutions;

// The solutions of a search, read on demand: its size is the exact number of solutions and
// solution(i) rebuilds the i-th one. Copies share the same source, so passing the list to a
// window or a report costs nothing, and memory does not grow with the number of solutions.
class ListeSolutions {
  public:
    // Where the solutions come from: the search's own tables, or a plain list.
    class Source {
      public:
        virtual ~Source() = default;
        virtual Nombre taille() const = 0;
        virtual Solution solution(const Nombre& index) const = 0;
        // Whether taille() is the number of all the solutions; otherwise it is the number of
        // those found so far, and existe() looks for more.
        virtual bool exacte() const { return true; }
        virtual bool existe(const Nombre& index) const { return index < taille(); }
        // An estimate of the number of solutions when it is not known exactly.
        virtual std::optional<double> estimation() const { return std::nullopt; }
    };

    ListeSolutions() = default;
    explicit ListeSolutions(std::shared_ptr<const Source> source) : source_(std::move(source)) {}

    // A list that holds the given solutions, in this order.
    static ListeSolutions depuis(std::vector<Solution> solutions);

    // The exact number of solutions, of any size; when it is out of reach (exacte() false),
    // the number of those found so far.
    Nombre size() const { return source_ ? source_->taille() : Nombre(0); }
    bool empty() const { return !existe(0); }
    bool exacte() const { return !source_ || source_->exacte(); }
    // Whether there is a solution at `index` (beyond the exact count: the search looks for it).
    bool existe(const Nombre& index) const { return source_ && source_->existe(index); }
    bool existe(std::uint64_t index) const {
        return existe(Nombre(static_cast<unsigned long>(index)));
    }
    // An estimate of their number when it is not known exactly (ListeSolutions::exacte()).
    std::optional<double> estimation() const {
        return source_ ? source_->estimation() : std::nullopt;
    }
    // The solution at `index` (0 <= index < size()).
    Solution operator[](const Nombre& index) const { return source_->solution(index); }
    Solution operator[](std::uint64_t index) const {
        return source_->solution(Nombre(static_cast<unsigned long>(index)));
    }

    // Where the solutions come from.
    const std::shared_ptr<const Source>& source() const { return source_; }

    // What a search's solutions were counted from (each teacher's admissible assignments), so
    // that they can be explored further; none for a plain list.
    const std::shared_ptr<const DonneesSolutions>& donnees() const { return donnees_; }
    // The same list, with the data it was counted from.
    ListeSolutions avec_donnees(std::shared_ptr<const DonneesSolutions> donnees) const {
        ListeSolutions liste = *this;
        liste.donnees_ = std::move(donnees);
        return liste;
    }

  private:
    std::shared_ptr<const Source> source_;
    std::shared_ptr<const DonneesSolutions> donnees_;
};

}  // namespace moteur

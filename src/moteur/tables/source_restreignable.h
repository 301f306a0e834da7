#pragma once

#include <memory>

#include "moteur/liste_solutions.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

// A search's solutions that the view can narrow to fewer assignments per teacher (its pins),
// whether they come from the count's tables or from a depth-first search beyond them.
class SourceRestreignable : public ListeSolutions::Source {
  public:
    // The data counted or searched, normalised: each teacher's assignments sorted, without
    // repeats, none beyond a level's groups. The indices of the questions asked follow it.
    virtual const DonneesSolutions& donnees_comptees() const = 0;

    // The same search with fewer assignments per teacher (a subset of each teacher's, in any
    // order), within `limites` (Erreur beyond, Annulation when stopped): from the count's
    // tables, those of the teachers after the last one that lost some are shared; a search
    // keeps its own limits and stops when `limites.arret` asks.
    virtual std::shared_ptr<const ListeSolutions::Source> restreindre(
        const DonneesSolutions& restreintes, const LimitesComptage& limites = {}) const = 0;
};

}  // namespace moteur

#pragma once

#include <memory>

#include "moteur/liste_solutions.h"
#include "moteur/tables/cles.h"
#include "moteur/tables/symetries.h"
#include "moteur/tables/table_solutions.h"

// What every way of listing the solutions starts from: the data normalised, the classes of
// similar levels and the layout of the packed remainders.
namespace moteur::tables {

// Each teacher's assignments sorted (ascending counts make the walks follow the canonical
// order), without repeats (a caller may pass some), none beyond a level's groups.
void normaliser(DonneesSolutions& d);

// Whether no solution can exist at a glance: a teacher without assignment, or groups that no
// teacher could take.
bool vide_d_emblee(const DonneesSolutions& d);

Symetries symetries_de(const DonneesSolutions& d,
                       const std::vector<std::vector<VecteurCouts>>* couts = nullptr);

// A list with no solution.
std::shared_ptr<const ListeSolutions::Source> source_vide();

// The solutions of normalised data found by a depth-first search, for departments whose
// count would take too long (see parcours.h). Their classes and layout as for the tables.
ListeSolutions liste_par_parcours(DonneesSolutions donnees, std::vector<Classes> classes,
                                  const Disposition& disposition, LimitesComptage limites);

}  // namespace moteur::tables

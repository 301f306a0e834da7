#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "moteur/liste_solutions.h"
#include "moteur/types.h"

// Shared data of the report tests: small departments loaded into the engine state, their
// solutions and constraints, a stopped clock and the reference files.
namespace essais {

// 05/03/2024 08:07:09.
std::tm moment_fixe();

// Four levels (hours held as 4.5, 4 and 4.0), three teachers: one split into two decimal
// blocks, one split into two integer blocks, one without split and with additional hours.
void charger_petit_departement();
std::vector<moteur::Solution> solutions_petit_departement();
moteur::ContraintesUtilisateur contraintes_petit_departement();
// `nombre` distinct solutions of the small department.
std::vector<moteur::Solution> solutions_numerotees(std::size_t nombre);

// Names longer than their columns, with commas and double quotes.
void charger_noms_speciaux();
std::vector<moteur::Solution> solutions_noms_speciaux();
moteur::ContraintesUtilisateur contraintes_noms_speciaux();

// The content of tests/donnees/rapports/<nom>.
std::string lire_reference(const std::string& nom);

// Compares `obtenu` with the reference file byte for byte and shows the first line that
// differs. With HORALIS_MAJ_REFERENCES set, writes the reference instead (to be read by eye
// before it is committed).
void comparer_a_reference(const std::string& obtenu, const std::string& nom);

}  // namespace essais

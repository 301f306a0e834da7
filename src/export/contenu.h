#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/types.h"

// What both reports show of the engine state, read at the moment of writing. Every read
// checks the kind of the value, so a hand-edited document raises moteur::Erreur with a French
// text before anything is written.
namespace rapports {

// One level record: its hours as the engine holds them (4 or 4.0), its counts as integers.
struct LigneNiveau {
    std::string nom;
    std::string heures;
    std::int64_t groupes = 0;
    std::int64_t max_par_enseignant = 0;
};

// The engine's level records, in order.
std::vector<LigneNiveau> lire_niveaux();

std::int64_t somme_groupes(const std::vector<LigneNiveau>& niveaux);

// "18.0h + 2.0h supp." when the teacher has additional hours, else "18.0h".
std::string texte_horaire(const moteur::FicheEnseignant& fiche);

// The block hours as held, "9.0h + 9.0h"; nothing when the teacher has no split (absent or
// empty list).
std::optional<std::string> texte_repartition(const moteur::FicheEnseignant& fiche);

// The constraint entered for this teacher and level, or nullptr.
const moteur::ContrainteNiveau* contrainte_saisie(const moteur::ContraintesUtilisateur& contraintes,
                                                  const std::string& enseignant,
                                                  const std::string& niveau);

// One teacher's row of a solution: groups per level (in the order of `niveaux`), hours with
// one decimal, number of levels with at least one group.
struct LigneSolution {
    std::string nom;
    std::vector<std::int64_t> groupes;
    std::string heures;
    std::int64_t nb_niveaux = 0;
};

// A solution laid out over the engine's teacher list and level list. A teacher absent from
// the solution has 0 everywhere; teachers of the solution that are not in the list are left
// out, of the rows and of the sums.
struct TableauSolution {
    std::vector<LigneSolution> lignes;
    std::vector<std::int64_t> effectifs;  // groups per level, summed over the rows
    std::vector<std::int64_t> attendus;   // groups per level to cover (0 without entry)
};

TableauSolution tableau_solution(const moteur::Solution& solution);

}  // namespace rapports

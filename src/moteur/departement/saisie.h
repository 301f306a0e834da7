#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "moteur/departement/voeux.h"
#include "moteur/types.h"

namespace moteur {

// One teacher's row of the constraints grid, as plain texts (exactly as typed).
struct TextesLigne {
    std::string hp;
    std::string hsa;
    std::string bloc1;
    std::string bloc2;
    // Level name -> (maximum as typed, "Fixe" ticked), in the grid's level order.
    CarteOrdonnee<std::string, std::pair<std::string, bool>> niveaux;
    std::string nb_niveaux_max;
    std::string niveau_souhait;  // "" for none
    // Wished numbers of groups by level, in the order entered; none for most teachers.
    VoeuxEnseignant voeux;
};

// Teacher name -> row, in the order of the teacher list.
using LignesSaisie = CarteOrdonnee<std::string, TextesLigne>;

// The hours that the levels need and that the teachers offer.
struct TotauxHeures {
    double niveaux = 0.0;
    double hp = 0.0;
    double hsa = 0.0;
    double max() const { return hp + hsa; }
};

// Sum of heures × groupes over a level table; a missing or non-numeric value counts 0.
double total_heures_niveaux(const std::vector<FicheNiveau>& niveaux);

// HP and HSA totals of the rows. An empty text adds 0; an unreadable text stops that teacher's
// contribution there (an unreadable HP adds neither HP nor HSA).
std::pair<double, double> totaux_hp_hsa(const LignesSaisie& lignes);

TotauxHeures totaux_heures(const std::vector<FicheNiveau>& niveaux, const LignesSaisie& lignes);

// The global rule: the levels' hours lie between the HP total and HP + HSA (exact
// comparisons). False while both teacher totals are 0.
bool compatibilite_globale(const TotauxHeures& totaux);

// The six-line message shown when a search is refused by the global rule.
std::string message_refus_recherche(const TotauxHeures& totaux);

}  // namespace moteur

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "moteur/departement/saisie.h"

// The hour checks that the constraints window runs while the user types: the totals line, each
// teacher's maxima against that teacher's service, and the split of HP into two blocks. Pure
// functions over the grid's texts, so the window only shows what they return.
namespace moteur {

// Outcome of the check of one teacher's maxima.
struct ResultatHeures {
    bool compatible = true;
    double total = 0.0;  // hours of the entered maxima
    double max = 0.0;    // HP + HSA
    std::string message;
    friend bool operator==(const ResultatHeures&, const ResultatHeures&) = default;
};

// Teacher name -> outcome, in the order of the teacher list.
using ResultatsHeures = CarteOrdonnee<std::string, ResultatHeures>;

// Level name -> hours of one group, in the grid's level order.
using HeuresParGroupe = std::vector<std::pair<std::string, double>>;

// Hours of one group used by the checks when a level has no readable hours.
inline constexpr double HEURES_GROUPE_DEFAUT = 4.0;

// One teacher: the sum of max × hours over the levels of `heures` that the row has (an empty
// or unreadable max adds nothing; "Fixe" does not count), against HP + HSA.
ResultatHeures verifier_heures_enseignant(const TextesLigne& ligne, const HeuresParGroupe& heures);

// Every row, in order.
ResultatsHeures verifier_heures(const LignesSaisie& lignes, const HeuresParGroupe& heures);

// The status bar summary: one part per teacher with entered maxima ("T1: ✅ 8.0/20.0h",
// "T1: ❌ 23.0/18.0h (Dépassement de 5.0h)"), joined by " | "; "Prêt" when there is none.
std::string resume_heures(const ResultatsHeures& resultats);

// The totals line and its colour ("orange", "red", "green"; empty: keep the current colour).
struct LigneTotaux {
    std::string texte;
    std::string couleur;
};
LigneTotaux ligne_totaux(const TotauxHeures& totaux);

// The second block that follows from HP and the first block: nothing when either text is
// empty or unreadable, an empty text when HP − first block ≤ 0, else the difference with one
// decimal.
std::optional<std::string> bloc2_calcule(std::string_view hp, std::string_view bloc1);

// The marked second block ("7.0 ⚠️") when the pair misses HP by more than 0.01 h; nothing when
// it fits or when a text is empty or unreadable (a marked block no longer reads as a number,
// which ends the chain of writes).
std::optional<std::string> bloc2_marque(std::string_view hp, std::string_view bloc1,
                                        std::string_view bloc2);

}  // namespace moteur

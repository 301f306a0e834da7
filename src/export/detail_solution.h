#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "moteur/types.h"

// A solution as the results window shows it, and its printed page with it: one row per
// teacher with the hours and a mark that says whether they fit the teacher's service, and the
// groups per level against those to cover.
namespace rapports {

// Each teacher's service (HP, HSA) by name.
using Horaires = std::unordered_map<std::string, std::pair<double, double>>;

// The services of the engine's teacher records, now.
Horaires horaires_du_moteur();

// How a teacher's hours compare with the service: the exact comparison of verifier_horaire,
// or no record to compare with.
enum class Marque { respecte, hors_service, sans_fiche };

// "✅", "❌" or "❓".
const char* emoji(Marque marque);

struct LigneDetail {
    std::string nom;
    std::vector<std::int64_t> groupes;  // per level, 0 when the assignment has none
    std::optional<double> heures;       // nothing when a level's hours are not a number
    Marque marque = Marque::sans_fiche;
    std::int64_t nb_niveaux = 0;
};

// The hours with one decimal and "h" ("19.0h"); "?" when they cannot be added up.
std::string texte_heures(const LigneDetail& ligne);

// The hours, a space and the mark's emoji ("19.0h ✅"), as the window's Total column shows
// them; "?" alone when the hours cannot be added up.
std::string texte_total(const LigneDetail& ligne);

struct DetailSolution {
    std::vector<LigneDetail> lignes;
    std::vector<std::int64_t> effectifs;  // groups per level, summed over the rows
    // Groups per level to cover (0 without entry); nothing when the level's count is not an
    // integer.
    std::vector<std::optional<std::int64_t>> attendus;
};

// The rows of `enseignants`, in order, over the columns `niveaux`. A teacher absent from the
// solution has 0 everywhere; teachers of the solution that are not in the list are left out,
// of the rows and of the sums.
DetailSolution detail_solution(const moteur::Solution& solution,
                               const std::vector<std::string>& enseignants,
                               const std::vector<std::string>& niveaux, const Horaires& horaires);

}  // namespace rapports

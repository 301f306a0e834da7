#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/retenues.h"
#include "export/detail_solution.h"
#include "moteur/nombre.h"
#include "moteur/vue/vue_solutions.h"

// The workbook (.xlsx) handed out at the meeting: sheet "Solution" (the distribution shown,
// with hours and marks), sheet "Retenues" (every kept distribution, one block each) and sheet
// "Synthèse" (per teacher and level, the least and most groups and the number of solutions for
// each number of groups). Cells hold numbers, never formulas; headers are in French.
namespace rapports {

struct ContenuClasseur {
    std::string etablissement;
    std::string matiere;
    std::string mention;  // the view's order and pins on one line; none when empty
    // The distribution shown and its position (from 0) in the view; none when the view is empty.
    std::optional<moteur::Solution> solution;
    moteur::Nombre position = 0;
    moteur::Nombre nombre_solutions = 0;  // in the view
    // Beyond the exact count: "nombre exact hors de portée — environ …", said instead of the
    // number of the view's solutions; none when that number is exact.
    std::optional<std::string> hors_de_portee;
    moteur::Nombre nombre_toutes = 0;  // of the whole search, which ranks the kept ones
    std::vector<std::string> enseignants;
    std::vector<std::string> niveaux;
    Horaires horaires;
    std::vector<document::RetenueVerifiee> retenues;
    moteur::Synthese synthese;  // of the view
};

// What the workbook of a view holds: its solution at `position` (when the view has one), its
// order, pins and synthesis, the kept distributions, over the engine's teachers, levels and
// services.
ContenuClasseur contenu_classeur(const moteur::VueSolutions& vue, std::uint64_t position,
                                 std::vector<document::RetenueVerifiee> retenues,
                                 const std::string& etablissement, const std::string& matiere);

// A count in a cell: a number up to 15 digits, which a spreadsheet holds exactly; beyond, its
// digits as text, so that none is lost.
inline constexpr std::size_t CHIFFRES_EXACTS = 15;

// Writes the workbook to `chemin` with the atomic writer: a failure leaves no partial file and
// an earlier file at that path intact. Raises moteur::Erreur.
void ecrire_classeur(const std::filesystem::path& chemin, const ContenuClasseur& contenu);

}  // namespace rapports

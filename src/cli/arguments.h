#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "moteur/tables/table_solutions.h"
#include "moteur/vue/vue_solutions.h"

namespace cli {

// A command line that cannot be used; the text says why, in French.
class ErreurUsage : public std::runtime_error {
  public:
    explicit ErreurUsage(const std::string& message) : std::runtime_error(message) {}
};

// A pin as given to --fixer: its text, the part before the last '=' (a teacher and a level
// joined by a ':' that only the document's names can tell) and the number of groups.
struct FixationDemandee {
    std::string texte;
    std::string enseignant_niveau;
    std::int64_t groupes = 0;
};

// Options of `resoudre FICHIER.json`.
struct OptionsResoudre {
    std::filesystem::path fichier;
    bool json = false;
    std::optional<std::uint64_t> limite;         // most solutions written
    std::optional<std::filesystem::path> texte;  // text report to write
    std::optional<std::filesystem::path> csv;    // CSV report to write
    std::optional<std::filesystem::path> pdf;    // printed pages of the first solutions
    std::optional<std::filesystem::path> xlsx;   // workbook of the view and the kept ones
    bool expliquer = false;                      // explain an empty search
    std::vector<FixationDemandee> fixations;     // pins, in the order given
    bool synthese = false;                       // also write the synthesis
    // Order of the solutions written: up to three criteria, none for the canonical order.
    std::vector<moteur::Tri> criteres;
    std::optional<std::string> reference;  // FICHIER or FICHIER.json#NOM, for `continuite`
    bool exact = false;                    // wait for the exact count, no estimate
    // The work the count may take: exact within about a second, a search with an estimate of
    // the count beyond (--exact lifts that budget).
    moteur::LimitesComptage limites = moteur::LimitesComptage::avec_budget();
};

// Reads the arguments that follow `resoudre`. Raises ErreurUsage.
OptionsResoudre lire_options_resoudre(const std::vector<std::string>& arguments);

// The pins read against the document's teachers and levels: each cut at the ':' that leaves a
// known teacher and a known level; the same pin given twice counts once. Raises ErreurUsage for
// an unknown teacher or level, and for a text that two cuts read as two different pins.
std::vector<moteur::Fixation> lire_fixations(const std::vector<FixationDemandee>& demandees,
                                             const std::vector<std::string>& enseignants,
                                             const std::vector<std::string>& niveaux);

// The usage text, in French.
std::string texte_usage();

}  // namespace cli

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "moteur/vue_solutions.h"

namespace cli {

// A command line that cannot be used; the text says why, in French.
class ErreurUsage : public std::runtime_error {
  public:
    explicit ErreurUsage(const std::string& message) : std::runtime_error(message) {}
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
    std::vector<moteur::Fixation> fixations;     // pins, in the order given
    bool synthese = false;                       // also write the synthesis
    moteur::Tri tri = moteur::Tri::canonique;    // order of the solutions written
};

// Reads the arguments that follow `resoudre`. Raises ErreurUsage.
OptionsResoudre lire_options_resoudre(const std::vector<std::string>& arguments);

// The usage text, in French.
std::string texte_usage();

}  // namespace cli

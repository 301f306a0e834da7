#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "export/horloge.h"

// How a report leaves the program. The whole report is rendered into memory first, so a value
// of the wrong kind fails before a single byte is written, then it goes out in one piece.
namespace rapports {

// Renders a report for the moment of writing.
using Rendu = std::function<std::string(const std::tm& moment)>;

// Writes the rendered report to `flux`; raises moteur::Erreur when the stream fails.
void envoyer_rapport(std::ostream& flux, const Rendu& rendu, const Horloge& horloge);

// Writes the rendered report to `chemin` atomically (an earlier file stays whole on failure),
// or, without a path, to the current folder under the default name for `extension` and
// `matiere`. The clock is read once, for the name and the report's date alike. Returns the
// path written.
std::filesystem::path sauvegarder_rapport(const std::optional<std::filesystem::path>& chemin,
                                          const std::string& extension, const std::string& matiere,
                                          const Rendu& rendu, const Horloge& horloge);

}  // namespace rapports

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "moteur/liste_solutions.h"

namespace cli {

// Writes the first `nombre` solutions to a PDF file, one per page, as the results window
// prints them, over the engine's teachers and levels. Needs no display: Qt's GUI layer is
// started on the offscreen platform unless the user chose another with QT_QPA_PLATFORM.
// `mention`: the line that says which pins and order the solutions follow (none when empty).
// Raises moteur::Erreur.
void ecrire_pdf(const std::filesystem::path& chemin, const moteur::ListeSolutions& solutions,
                std::uint64_t nombre, const std::string& etablissement, const std::string& matiere,
                const std::string& mention = {});

}  // namespace cli

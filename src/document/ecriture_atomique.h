#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace document {

// Writes a file safely: the content goes to a temporary file in the target's folder, which is
// checked, flushed and renamed over the target. The folder is created with its parents when
// missing. On any failure the temporary file is removed, the target keeps its earlier content
// (or stays absent), and moteur::Erreur is raised with a French text.
void ecrire_atomiquement(const std::filesystem::path& cible,
                         const std::function<void(std::ostream&)>& ecrire);

}  // namespace document

#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace document {

// Writes a file safely: the content goes to a temporary file in the target's folder, which is
// checked, flushed to the disk and renamed over the target; the folder is then flushed too.
// The folder is created with its parents when missing. A symbolic link is written through: its
// target is replaced and the link stays a link. An existing file keeps its permissions; a new
// one gets the usual mode. On any failure the temporary file is removed, the target keeps its
// earlier content (or stays absent), and moteur::Erreur is raised with a French text.
void ecrire_atomiquement(const std::filesystem::path& cible,
                         const std::function<void(std::ostream&)>& ecrire);

// The French reason of a failed file operation ("permission refusée", "disque plein"...); the
// system's own text for causes that have none.
std::string raison_echec(std::error_code code);

}  // namespace document

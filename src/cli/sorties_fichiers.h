#pragma once

#include "cli/arguments.h"

namespace cli {

// Checks, before anything is written, every file that the options name (--texte, --csv,
// --pdf, --xlsx): each can be written (the writer's own check), none is the preferences document
// itself, and no two are the same file. Raises moteur::Erreur naming the file.
void verifier_fichiers_de_sortie(const OptionsResoudre& options);

}  // namespace cli

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "moteur/entrees_recherche.h"

namespace cli {

// What a search started from a document needs.
struct RechercheDocument {
    moteur::EntreesRecherche entrees;
    std::vector<std::string> enseignants;  // the teacher list of the search
};

// Opens the document as the program does (read, then loaded into the engine), fills the rows
// as the constraints window does right after opening it, applies the global hours rule,
// synchronises the rows' hours and blocks into the engine and reads the search inputs.
// Raises moteur::Erreur with the text to show the user.
RechercheDocument preparer_recherche(const std::filesystem::path& fichier);

}  // namespace cli

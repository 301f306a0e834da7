#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "moteur/departement/entrees_recherche.h"

namespace cli {

// What a search started from a document needs.
struct RechercheDocument {
    moteur::EntreesRecherche entrees;
    std::vector<std::string> enseignants;  // the teacher list of the search
    std::string etablissement;             // the document's, for the reports
    std::string matiere;
    moteur::Valeur document;  // as read, for the keys the search does not use
};

// Opens the document as the program does (read, then loaded into the engine), fills the rows
// as the constraints window does right after opening it, applies the global hours rule, then
// takes the window's steps before a search (moteur::preparer_recherche): synchronisation,
// search inputs, the engine's adoption of the tables. Raises moteur::Erreur with the text to
// show the user, prefixed by its stage ("Erreur lors du chargement : ", "Erreur lors de la
// recherche : ") except for the messages the window shows as they stand.
//
// `apres_chargement`, when given, runs once the document is loaded, with its teachers and
// levels, before the document's own refusals (hours rule, unreadable entries): the command line
// checks its pins there, so that a usage error is reported first.
using VerificationNoms = std::function<void(const std::vector<std::string>& enseignants,
                                            const std::vector<std::string>& niveaux)>;
RechercheDocument preparer_recherche(const std::filesystem::path& fichier,
                                     const VerificationNoms& apres_chargement = {});

}  // namespace cli

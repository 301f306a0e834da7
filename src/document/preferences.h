#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/types.h"

// The preferences document: reading a file, the writer's exact form, the built-in default
// document and the start-up locations.
namespace document {

using moteur::Valeur;

// A department's document weighs a few kilobytes: beyond these limits the file is refused with
// a clear message rather than risking the program's memory or stack.
inline constexpr std::uintmax_t TAILLE_MAX = 16'000'000;
inline constexpr int PROFONDEUR_MAX = 64;

// Parses a document's text (a UTF-8 byte-order mark at the start is accepted). Raises
// moteur::Erreur with the parser's position on a syntax error, and on nesting deeper than
// PROFONDEUR_MAX.
Valeur analyser(std::string_view texte);

// Reads a document file's text as it is. Raises moteur::Erreur when it cannot be read or is
// larger than TAILLE_MAX.
std::string lire_texte(const std::filesystem::path& chemin);

// Reads and parses a file. Raises moteur::Erreur when it cannot be read or parsed, or is larger
// than TAILLE_MAX.
Valeur lire_fichier(const std::filesystem::path& chemin);

// The document's exact text: 4-space indentation, raw UTF-8, no final line break.
std::string texte_document(const Valeur& document);

// Writes the document atomically, creating its folder when missing.
void ecrire_fichier(const std::filesystem::path& chemin, const Valeur& document);

// The built-in default document: four levels, no teachers.
Valeur document_defaut();

// The six start-up locations, in the order they are tried.
std::vector<std::filesystem::path> chemins_demarrage(
    const std::filesystem::path& dossier_application, const std::filesystem::path& dossier_courant,
    const std::filesystem::path& dossier_personnel);

// The last component of a path, as shown in status texts.
std::string nom_fichier(const std::filesystem::path& chemin);

}  // namespace document

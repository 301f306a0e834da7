#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Fixed-width columns of the text report. Widths count characters (Unicode code points), not
// bytes, so "Élodie" takes six columns like "Martin". A value longer than its width is kept
// whole and pushes the rest of the line to the right.
namespace rapports {

// Code points of a UTF-8 text; a byte that starts no valid sequence counts as one.
std::size_t nb_caracteres(std::string_view texte);

// The text followed by spaces up to `largeur` characters.
std::string a_gauche(std::string_view texte, std::size_t largeur);

// Spaces then the text, up to `largeur` characters.
std::string a_droite(std::string_view texte, std::size_t largeur);

}  // namespace rapports

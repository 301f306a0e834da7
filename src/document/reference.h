#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "moteur/types.h"

// The reference distribution that the criterion `continuite` measures against (last year's,
// or an earlier candidate), read from a file Horalis wrote or from a plain distribution.
namespace document {

// Reads the reference from `chemin`:
//  - a preferences document: its first kept distribution, or the one named `nom`;
//  - a CSV report written by Horalis: its first solution;
//  - a plain JSON distribution {"NOM": {"NIVEAU": n, …}, …}, as one element of "solutions".
// Raises moteur::Erreur with a French message naming the file when it cannot be read, holds
// none of these, holds no kept distribution or solution, or has none named `nom` (a name only
// a preferences document can answer).
moteur::Solution lire_reference(const std::filesystem::path& chemin,
                                const std::optional<std::string>& nom = std::nullopt);

// "FICHIER.json#NOM" cut into the file and the kept distribution's name, at the first '#' that
// leaves an existing file (a name may hold '#'), or else at the first '#'; a text that names an
// existing file as it stands, or holds no '#', is a file alone.
std::pair<std::filesystem::path, std::optional<std::string>> fichier_et_nom(
    const std::string& texte);

}  // namespace document

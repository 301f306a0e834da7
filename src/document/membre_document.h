#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "moteur/types.h"

namespace document {

// The text of a document (a JSON object) with its top-level member `cle` given the value
// `valeur`, written as the document's writer writes it at that depth: in place when the member
// exists, after the last member when it does not. Without a value the member is removed. Every
// other byte of the text stays as it was, so a hand-edited file keeps its own layout. Raises
// moteur::Erreur when the text is not a JSON object.
std::string avec_membre(std::string_view texte, const std::string& cle,
                        const std::optional<moteur::Valeur>& valeur);

}  // namespace document

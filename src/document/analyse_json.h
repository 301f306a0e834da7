#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "moteur/types.h"

namespace document {

// Where and why a JSON text could not be read: the byte at which the parser stopped (from 0)
// and the parser's own description.
struct EchecAnalyse {
    std::size_t position = 0;
    std::string description;
};

// Parses a JSON text into a value that keeps its keys in document order, in time linear in
// the text's size however many keys an object holds (a key held twice keeps its first place
// and its last value). Containers nested deeper than `profondeur_max` raise moteur::Erreur.
// Returns false and fills `echec` when the text is not JSON.
bool analyser_json(std::string_view texte, int profondeur_max, moteur::Valeur& resultat,
                   EchecAnalyse& echec);

}  // namespace document

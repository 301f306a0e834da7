#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moteur {

// The engine's level tables, read and checked once: one entry per level of `niveaux`, in order.
struct NiveauxLus {
    std::vector<std::string> noms;
    std::vector<double> heures;                    // hours of one group
    std::vector<std::int64_t> max_par_enseignant;  // 3 for a level without entry
    std::vector<std::int64_t> effectifs;           // 0 for a level without entry
    bool heures_positives = true;                  // no level has negative hours

    std::size_t taille() const { return noms.size(); }
};

// Reads the levels of the engine state. A value of the wrong kind raises Erreur naming the
// level and the key; so does a level name that occurs twice.
NiveauxLus lire_niveaux();

}  // namespace moteur

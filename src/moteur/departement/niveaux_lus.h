#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "moteur/types.h"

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

// What a search reads of the engine state may not be negative: a negative count or hours
// would make the search meaningless (solutions with HP below zero, or none without a word).
// Each raises Erreur naming the key, the level or teacher and the value ("'heures' du niveau
// '6e' ne peut pas être négatif : -1.5").
void refuser_niveaux_negatifs(const NiveauxLus& niveaux);
std::int64_t lire_limite_globale();                                    // "nb_niveaux_max_global"
std::pair<double, double> lire_service(const FicheEnseignant& fiche);  // HP, HSA

}  // namespace moteur

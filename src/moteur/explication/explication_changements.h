#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "moteur/explication/explication.h"
#include "moteur/explication/explication_comptage.h"

// The changes an explanation tries on one teacher: which ones, what each does to the teacher's
// inputs, and how it reads.
namespace moteur {

// One change of one teacher's inputs.
struct Changement {
    TypeAssouplissement type = TypeAssouplissement::max;
    std::size_t enseignant = 0;
    std::size_t niveau = 0;                             // max, fixe and fixation: the level's index
    std::optional<std::int64_t> entier = std::nullopt;  // as Assouplissement::entier
    double heures = 0.0;                                // hsa, hp: the new value
};

// The changes of teacher i to try, in the order they are listed on equal counts: per level the
// maximum raised by one and removed, then per level "Fixe" unticked, hsa and hp (one each: their
// values are searched), the level limit, the wished level, the blocks, the pins.
std::vector<Changement> changements_a_essayer(const EntreeExplication& entree, std::size_t i,
                                              const EnseignantExplique& enseignant);

// The teacher once changed.
void appliquer(EnseignantExplique& enseignant, const Changement& changement);

// Whether a fixed count on the level (maximum and exact count equal) is what a change of the
// maximum touches.
bool compte_fixe(const EnseignantExplique& enseignant, std::size_t niveau);

// Whether two changes of the same teacher touch the same input, so that they are not combined:
// two hours changes, two changes of one level, the same change twice.
bool en_conflit(const Changement& a, const Changement& b);

// The change as the user reads it: "accepter 3 groupes de 6e pour Dubois". `avant`: the teacher
// before any change.
Assouplissement assouplissement(const EntreeExplication& entree, const EnseignantExplique& avant,
                                const Changement& changement);

// "a", "a et b", "a, b et c".
std::string enumeration(const std::vector<std::string>& termes);

// "18.0 h".
std::string texte_heures(double heures);

// "1 groupe", "3 groupes".
std::string texte_groupes(std::int64_t nombre);

}  // namespace moteur

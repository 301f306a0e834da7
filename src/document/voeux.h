#pragma once

#include "moteur/types.h"
#include "moteur/vue/criteres.h"

namespace document {

// A teacher entry's "voeux": {"3e": 2, "6e": 0}, in the document's order. A member that is not
// a whole number from 0 up (2.0 reads as 2) is left out, as the grid leaves out values of
// another shape; anything but an object reads as no wish.
moteur::VoeuxEnseignant lire_voeux(const moteur::Valeur& valeur);

}  // namespace document

#pragma once

#include "moteur/departement/saisie.h"
#include "moteur/types.h"

namespace document {

// The rows of the constraints grid as the constraints window fills them right after the
// document was opened (and loaded into the engine): no row when the engine has no level,
// otherwise one row per teacher of the engine, with HP and HSA from the engine's record ("18"
// and "0" without one), the record's block pair (second block marked when the pair misses HP),
// and, from the document's teacher entry, each level's maximum and "Fixe" box, the level limit
// the wished level and the wishes ("voeux"). What the entry lacks, or holds in a shape that does
// not fit, keeps the default: empty maximum, unticked, the engine's global level limit, no wished
// level.
moteur::LignesSaisie lignes_initiales(const moteur::Valeur& document);

}  // namespace document

#include "interface/ouverture_fenetres.h"

#include "interface/fenetre_principale.h"

namespace ouverture_fenetres {

// The constraints and results windows are built by their own modules; until they exist
// these commands do nothing.
void ouvrir_contraintes(FenetrePrincipale& /*principale*/) {}

void ouvrir_resultats(FenetrePrincipale& /*principale*/) {}

}  // namespace ouverture_fenetres

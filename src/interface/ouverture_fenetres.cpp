#include "interface/ouverture_fenetres.h"

#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"

namespace ouverture_fenetres {

// The constraints window is built by its own module; until it exists this command does nothing.
void ouvrir_contraintes(FenetrePrincipale& /*principale*/) {}

void ouvrir_resultats(FenetrePrincipale& principale) {
    // Owned by the main window, above it, deleted when closed; it takes all input while open.
    auto* fenetre = new FenetreResultats(
        &principale, principale.dialogues(), principale.solutions,
        principale.contraintes_utilisateur, principale.niveaux_souhaites,
        principale.nb_niveaux_max_utilisateur, principale.etablissement, principale.matiere);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->setWindowModality(Qt::ApplicationModal);
    fenetre->show();
}

}  // namespace ouverture_fenetres

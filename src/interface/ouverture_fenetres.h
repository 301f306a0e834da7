#pragma once

class FenetrePrincipale;

// Opening the constraints window and the results window from the main window.
namespace ouverture_fenetres {

// A new non-modal constraints window, child of the main window.
void ouvrir_contraintes(FenetrePrincipale& principale);

// The modal results window on the main window's last search.
void ouvrir_resultats(FenetrePrincipale& principale);

}  // namespace ouverture_fenetres

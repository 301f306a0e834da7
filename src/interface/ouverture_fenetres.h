#pragma once

class FenetrePrincipale;
class FenetreContraintes;

// Opening the constraints window and the results window from the main window.
namespace ouverture_fenetres {

// A new non-modal constraints window, child of the main window. The window deletes itself
// (and the returned object) when it is closed.
FenetreContraintes* ouvrir_contraintes(FenetrePrincipale& principale);

// The modal results window on the main window's last search.
void ouvrir_resultats(FenetrePrincipale& principale);

}  // namespace ouverture_fenetres

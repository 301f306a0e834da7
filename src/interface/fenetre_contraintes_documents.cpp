// The constraints window's commands that move data between the window, the engine, the
// preferences document and the main window: opening, saving, the About box, the search and
// closing. Bound to their buttons and menu entries; all but closing are still to come.

#include <QMainWindow>

#include "interface/fenetre_contraintes.h"

void FenetreContraintes::ouvrir_preferences() {}

void FenetreContraintes::sauvegarder_preferences() {}

void FenetreContraintes::sauvegarder_sous() {}

void FenetreContraintes::a_propos() {}

void FenetreContraintes::lancer_recherche() {}

void FenetreContraintes::fermer_fenetre() {
    // Runs once, from "❌ Fermer" or from the close event that parent->close() sends (and that
    // the close button and quitting send too, see eventFilter). The window deletes itself once
    // closed, and this object with it.
    if (fermeture_en_cours_) return;
    fermeture_en_cours_ = true;
    parent->close();
}

#include "interface/ouverture_fenetres.h"

#include <QMainWindow>

#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"

namespace ouverture_fenetres {

FenetreContraintes* ouvrir_contraintes(FenetrePrincipale& principale) {
    // A window of its own, owned by the main window (it closes with the program), deleted
    // when the user closes it; it owns the constraints window built on it.
    auto* fenetre = new QMainWindow(&principale, Qt::Window);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    auto* contraintes = new FenetreContraintes(fenetre, &principale);
    fenetre->show();
    return contraintes;
}

// The results window is built by its own module; until it exists this command does nothing.
void ouvrir_resultats(FenetrePrincipale& /*principale*/) {}

}  // namespace ouverture_fenetres

#include "interface/ouverture_fenetres.h"

#include <QMainWindow>

#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "interface/retenues_resultats.h"
#include "interface/textes.h"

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

void ouvrir_resultats(FenetrePrincipale& principale) {
    // Owned by the main window, above it, deleted when closed; it takes all input while open.
    // It opens as it was left on the same search, and shows what that search saw.
    ContexteResultats contexte;
    contexte.etat = principale.etat_solutions;
    contexte.repris = principale.choix_resultats;
    contexte.voeux = principale.voeux_solutions;
    contexte.statut = [&principale](const QString& texte) { principale.afficher_statut(texte); };
    contexte.dossier = textes::dossier_de(principale.fichier_preferences);
    contexte.compte_exact = [&principale](const moteur::ListeSolutions& exactes) {
        principale.prendre_compte_exact(exactes);
    };
    auto* fenetre =
        new FenetreResultats(&principale, principale.dialogues(), principale.solutions,
                             principale.contraintes_utilisateur, principale.niveaux_souhaites,
                             principale.nb_niveaux_max_utilisateur, principale.etablissement,
                             principale.matiere, std::move(contexte));
    fenetre->retenues->utiliser(*principale.carnet_retenues);
    QObject::connect(fenetre, &QDialog::finished, &principale,
                     [&principale, fenetre] { principale.choix_resultats = fenetre->choix(); });
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->setWindowModality(Qt::ApplicationModal);
    fenetre->show();
}

}  // namespace ouverture_fenetres

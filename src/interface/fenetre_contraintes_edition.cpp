// The constraints window's commands that edit the working level table and teacher list, apply
// the global maximum of levels and reset the inputs. They change only the window's copies (and
// the main window's copy of the teacher names) and the grid, never the engine.

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>

#include "interface/dialogue_niveau.h"
#include "interface/dialogues.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/saisies_grille.h"
#include "interface/textes.h"
#include "moteur/departement/edition_niveaux.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;
using textes::vers_utf8;

namespace {

const QString ERREUR = QStringLiteral("Erreur");
const QString INFO = QStringLiteral("Info");
const QString CONFIRMATION = QStringLiteral("Confirmation");

// "'nom'" inside a message.
QString cite(const std::string& nom) { return depuis_utf8(moteur::entre_guillemets(nom)); }

}  // namespace

// The callers have changed niveaux_data_liste, so the index comes first: creer_tableau and the
// hour checks reach the levels through it. With the first of three levels removed, the others move
// from positions 1 and 2 to 0 and 1, and an old index of 2 would point past the end.
void FenetreContraintes::rafraichir_apres_niveaux(
    const std::optional<std::pair<std::string, std::string>>& renomme) {
    indexer_niveaux();
    mettre_a_jour_affichage_niveaux();
    reconstruire_en_gardant_les_saisies(renomme);
}

// The level table has not changed, so its index stays valid and only the teacher widgets and the
// grid are refreshed.
void FenetreContraintes::rafraichir_apres_enseignants() {
    mettre_a_jour_enseignants();
    reconstruire_en_gardant_les_saisies();
}

void FenetreContraintes::reconstruire_en_gardant_les_saisies(
    const std::optional<std::pair<std::string, std::string>>& renomme) {
    // The rebuild fills the rows from the engine and the saved document; what the rows held
    // (typed, or filled from the document) goes back over that wherever its row and its level
    // remain, a renamed level's under its new name.
    SaisiesGrille saisies(vars);
    // The renaming has to precede remettre, since the new grid has a column under the new name
    // only.
    if (renomme) saisies.renommer_niveau(renomme->first, renomme->second);
    // This clears vars and destroys the old widgets, which is why the texts were taken before it
    // and are put back after it.
    creer_tableau();
    saisies.remettre(vars);
    ajuster_region_defilement();
    // The check made inside creer_tableau ran before the kept texts were back, so the totals and
    // the save button are brought up to date here.
    afficher_compatibilite();
    // The level table and the teacher list are part of the document, so the window counts as
    // changed even if no field received a new text.
    marquer_modifiee();
}

// Puts the global maximum into each row of the grid, replacing a value typed for one teacher:
// applying 4 turns a row's 2 into 4. An invalid entry has already been reported by
// nb_max_niveaux_saisi and changes nothing.
void FenetreContraintes::appliquer_nb_max_niveaux() {
    const auto nb_max = nb_max_niveaux_saisi();
    if (!nb_max) return;
    // Rows built later start from this value, and reinitialiser goes back to it.
    nb_niveaux_max_effectif = *nb_max;
    const QString texte = depuis_utf8(nombres::entier(*nb_max));
    // The watcher on this field only marks the window as changed; it runs no hour check, hence the
    // explicit call below.
    for (auto& [enseignant, ligne] : vars) ligne->nb_niveaux_max.set(texte);
    marquer_modifiee();
    afficher_compatibilite();
    // Set last, because afficher_compatibilite writes its summary to the same status bar.
    statusbar->setText(depuis_utf8("✅ Nombre max de niveaux mis à jour : ") + texte);
}

// The dialog is shown without waiting for it: this method returns at once and the level is added
// in the accepted handler. Cancelling leaves the table untouched.
void FenetreContraintes::ajouter_niveau() {
    auto* dialogue = new DialogueAjoutNiveau(parent, dialogues(), niveaux_data_liste);
    // The dialog deletes itself once closed, and dialogue_niveau, a QPointer, then becomes null by
    // itself.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogue, &QDialog::accepted, this, [this, dialogue] {
        // The dialog must hold a level by the time it is accepted, as the result is dereferenced
        // without a test.
        const moteur::FicheNiveau niveau = *dialogue->niveau();
        niveaux_data_liste.push_back(niveau);
        rafraichir_apres_niveaux();
        dialogues().information(
            parent, INFO,
            QStringLiteral("Niveau %1 ajouté avec succès").arg(cite(moteur::nom_niveau(niveau))));
    });
    dialogue_niveau = dialogue;
    dialogue->show();
}

void FenetreContraintes::supprimer_niveau() {
    if (combo_supprimer_niveau->currentIndex() < 0) {
        dialogues().erreur(parent, ERREUR, depuis_utf8("Veuillez sélectionner un niveau"));
        return;
    }
    // Tested before the confirmation is asked: with two levels one can go, with one the command
    // stops here.
    if (niveaux_data_liste.size() <= 1) {
        dialogues().erreur(parent, ERREUR, QStringLiteral("Il doit rester au moins un niveau"));
        return;
    }
    // The name is copied now because the refresh after the removal also updates the window's level
    // widgets.
    const std::string nom = vers_utf8(combo_supprimer_niveau->currentText());
    if (!dialogues().question(parent, CONFIRMATION,
                              QStringLiteral("Supprimer le niveau %1 ?").arg(cite(nom))))
        return;
    moteur::retirer_niveau(niveaux_data_liste, nom);
    rafraichir_apres_niveaux();
}

// Like ajouter_niveau, returns while the dialog is still open; the table changes only when it is
// accepted.
void FenetreContraintes::modifier_niveau() {
    if (niveaux_data_liste.empty()) {
        dialogues().erreur(parent, ERREUR, depuis_utf8("Aucun niveau à modifier"));
        return;
    }
    auto* dialogue =
        new DialogueModificationNiveau(parent, dialogues(), niveaux_liste, niveaux_data_liste);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogue, &QDialog::accepted, this, [this, dialogue] {
        const moteur::ModificationNiveau& modification = *dialogue->modification();
        moteur::appliquer_modification(niveaux_data_liste, modification);
        // Both names go along so that the values typed in the column follow the level. The pair is
        // passed for each accepted change, even one that leaves the name as it was.
        rafraichir_apres_niveaux(std::pair{modification.ancien_nom, modification.nom});
        dialogues().information(parent, INFO, depuis_utf8("Niveau modifié avec succès"));
    });
    dialogue_niveau = dialogue;
    dialogue->show();
}

void FenetreContraintes::ajouter_enseignant() {
    const auto saisie = dialogues().saisir_texte(parent, QStringLiteral("Ajouter un enseignant"),
                                                 QStringLiteral("Nom du nouvel enseignant :"));
    // Cancelling and an empty text both end silently, whereas a text made only of spaces passes
    // here and gets the error below.
    if (!saisie || saisie->isEmpty()) return;
    // Trimmed like every typed name (non-breaking spaces too): " Martin" is Martin.
    const std::string nom(nombres::sans_espaces(vers_utf8(*saisie)));
    if (nom.empty()) {
        dialogues().erreur(parent, ERREUR, QStringLiteral("Veuillez entrer un nom"));
        return;
    }
    // The comparison is exact, so "martin" and "Martin" are two teachers. Names have to be unique
    // because vars keeps one row per name.
    if (std::find(enseignants_liste.begin(), enseignants_liste.end(), nom) !=
        enseignants_liste.end()) {
        dialogues().erreur(parent, ERREUR,
                           QStringLiteral("L'enseignant %1 existe déjà").arg(cite(nom)));
        return;
    }
    // Added at the end, so the new teacher takes the last row. If the engine has no record under
    // that name, creer_ligne starts it with HP 18 and HSA 0.
    enseignants_liste.push_back(nom);
    // The main window's copy holds each name once, also when another constraints window added
    // it already.
    auto& liste_principale = parent_principal->enseignants_liste;
    if (std::find(liste_principale.begin(), liste_principale.end(), nom) == liste_principale.end())
        liste_principale.push_back(nom);
    rafraichir_apres_enseignants();
    dialogues().information(parent, INFO, depuis_utf8("Enseignant %1 ajouté").arg(cite(nom)));
}

void FenetreContraintes::supprimer_enseignant() {
    if (combo_supprimer_enseignant->currentIndex() < 0) {
        dialogues().erreur(parent, ERREUR, depuis_utf8("Veuillez sélectionner un enseignant"));
        return;
    }
    if (enseignants_liste.size() <= 1) {
        dialogues().erreur(parent, ERREUR, QStringLiteral("Il doit rester au moins un enseignant"));
        return;
    }
    // Copied before the lists change, since the refresh updates the drop-down and the name is
    // still needed for the final message.
    const std::string nom = vers_utf8(combo_supprimer_enseignant->currentText());
    if (!dialogues().question(parent, CONFIRMATION,
                              QStringLiteral("Supprimer l'enseignant %1 ?").arg(cite(nom))))
        return;
    std::erase(enseignants_liste, nom);
    std::erase(parent_principal->enseignants_liste, nom);
    rafraichir_apres_enseignants();
    dialogues().information(parent, INFO, depuis_utf8("Enseignant %1 supprimé").arg(cite(nom)));
}

// Puts the rows back to the values creer_ligne uses for a teacher without a record, and empties
// the header fields. The levels, the teachers and the global maximum stay.
void FenetreContraintes::reinitialiser() {
    if (!dialogues().question(parent, CONFIRMATION,
                              depuis_utf8("Voulez-vous réinitialiser toutes les saisies ?")))
        return;
    // Every write runs its field's watchers, as a user's typing would.
    const QString nb_max = depuis_utf8(nombres::entier(nb_niveaux_max_effectif));
    for (const auto& enseignant : enseignants_liste) {
        LigneSaisie* ligne = ligne_de(enseignant);
        if (!ligne) continue;
        ligne->hp.set(QStringLiteral("18"));
        ligne->hsa.set(QStringLiteral("0"));
        // The first block is written before the second: its watcher, calculer_bloc2, may fill the
        // second block, and the next line then empties it.
        ligne->bloc1.set(QString());
        ligne->bloc2.set(QString());
        for (const auto& niveau : niveaux_liste) {
            auto* champs = ligne->niveaux.chercher(niveau);
            if (!champs) continue;
            (*champs)->max.set(QString());
            (*champs)->fixe.set(false);
        }
        // This is the maximum last applied, saved or loaded, not the text in the global field:
        // with 3 in force and an unapplied 5 typed there, the rows get 3.
        ligne->nb_niveaux_max.set(nb_max);
        // Empty text is the value tied to the "Aucun" button, so this selects it.
        ligne->niveau_souhait.set(QString());
    }
    var_etablissement.set(QString());
    var_matiere.set(QString());
    marquer_modifiee();
    afficher_compatibilite();
    // Comes after the check, whose summary would otherwise replace this message.
    statusbar->setText(depuis_utf8("🔄 Réinitialisé"));
}

// The constraints window's commands that move data between the window, the engine, the
// preferences document and the main window: the synchronisation, opening, saving, the About
// box and closing.

#include <QLabel>
#include <QMainWindow>

#include "document/construction.h"
#include "document/preferences.h"
#include "document/retenues.h"
#include "interface/dialogues.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/textes.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/saisie.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;
using textes::vers_utf8;

namespace {

const QString ERREUR = QStringLiteral("Erreur");
const QString REFUS_SAUVEGARDE = depuis_utf8(
    "Impossible de sauvegarder : le total des heures des niveaux n'est pas "
    "compatible avec le total HP+HSA des enseignants.");

}  // namespace

void FenetreContraintes::synchroniser_data_avec_interface() {
    moteur::synchroniser_data(enseignants_liste, lignes_saisie());
}

void FenetreContraintes::ouvrir_preferences() {
    if (!accepter_remplacement()) return;
    const auto choix = dialogues().fichier_a_ouvrir(
        parent, depuis_utf8("Ouvrir un fichier de préférences"), types_fichier_preferences(),
        QStringLiteral(".json"), textes::dossier_de(fichier_preferences));
    if (!choix) return;
    const std::filesystem::path chemin = textes::chemin_depuis(*choix);
    try {
        const moteur::Valeur document = document::lire_fichier(chemin);
        moteur::charger_donnees(document);

        auto& principale = *parent_principal;
        principale.retenir_etat_enregistre();
        principale.fichier_preferences = chemin;
        principale.prendre_entete(document);
        principale.mettre_a_jour_donnees();
        principale.mettre_a_jour_affichage();
        principale.mettre_a_jour_titre();

        montrer_document_charge(chemin);
        statusbar->setText(depuis_utf8("✅ Préférences chargées : ") +
                           depuis_utf8(document::nom_fichier(chemin)));
    } catch (const std::exception& erreur) {
        const QString message = depuis_utf8(erreur.what());
        dialogues().erreur(parent, ERREUR,
                           QStringLiteral("Erreur lors du chargement : ") + message);
        statusbar->setText(depuis_utf8("❌ Erreur : ") + message);
    }
}

void FenetreContraintes::montrer_document_charge(const std::filesystem::path& chemin) {
    const auto& principale = *parent_principal;
    fichier_preferences = chemin;
    mettre_a_jour_label_fichier();

    recharger_donnees();
    // The header, the global maximum, the level summary, the teacher count and both drop-downs
    // show the loaded document too, so that a later save or search uses it.
    var_etablissement.set(depuis_utf8(principale.etablissement));
    var_matiere.set(depuis_utf8(principale.matiere));
    var_nb_max_niveaux.set(depuis_utf8(nombres::entier(nb_niveaux_max_effectif)));
    mettre_a_jour_affichage_niveaux();
    mettre_a_jour_enseignants();
    creer_tableau();
    ajuster_region_defilement();

    mettre_a_jour_total_heures();
    verifier_compatibilite_globale();
    charger_valeurs_depuis_moteur();
    parent->setWindowModified(false);
}

void FenetreContraintes::sauvegarder_preferences() { enregistrer(); }

void FenetreContraintes::sauvegarder_sous() { enregistrer_sous(); }

bool FenetreContraintes::enregistrer() {
    if (!compatible_globale) {
        dialogues().erreur(parent, ERREUR, REFUS_SAUVEGARDE);
        return false;
    }
    if (!fichier_preferences) return enregistrer_sous();
    return ecrire_document(*fichier_preferences);
}

bool FenetreContraintes::enregistrer_sous() {
    // In the current document's folder, under its name.
    const auto choix = dialogues().fichier_a_enregistrer(
        parent, depuis_utf8("Enregistrer les préférences sous..."), types_fichier_preferences(),
        QStringLiteral(".json"),
        fichier_preferences ? depuis_utf8(document::nom_fichier(*fichier_preferences)) : QString(),
        textes::dossier_de(fichier_preferences));
    if (!choix || choix->isEmpty()) return false;
    // The chosen file becomes the current one only once it is written: after a refusal or a
    // failure, the window (and the next rebuild of its grid) keeps the file it had.
    if (!compatible_globale) {
        dialogues().erreur(parent, ERREUR, REFUS_SAUVEGARDE);
        return false;
    }
    return ecrire_document(textes::chemin_depuis(*choix));
}

bool FenetreContraintes::ecrire_document(const std::filesystem::path& chemin) {
    // The global maximum saved is the one its field shows, applied or not.
    const auto nb_max = nb_max_niveaux_saisi();
    if (!nb_max) return false;
    try {
        synchroniser_data_avec_interface();
        document::ContenuFenetre contenu;
        contenu.niveaux = niveaux_data_liste;
        contenu.niveaux_liste = niveaux_liste;
        contenu.nb_niveaux_max_global = *nb_max;
        contenu.enseignants_liste = enseignants_liste;
        contenu.lignes = lignes_saisie();
        contenu.etablissement = vers_utf8(var_etablissement.texte());
        contenu.matiere = vers_utf8(var_matiere.texte());
        // The kept distributions of the current file go along with the rest.
        document::ecrire_fichier(
            chemin, document::avec_retenues_du_fichier(document::construire_document(contenu),
                                                       fichier_preferences));

        // As a load of the saved document would set it: the default of the rows built next.
        nb_niveaux_max_effectif = *nb_max;
        fichier_preferences = chemin;
        parent->setWindowModified(false);
        parent_principal->retenir_etat_enregistre();
        parent_principal->fichier_preferences = chemin;
        parent_principal->mettre_a_jour_donnees();
        parent_principal->mettre_a_jour_affichage();
        statusbar->setText(depuis_utf8("✅ Préférences sauvegardées dans ") +
                           depuis_utf8(document::nom_fichier(chemin)));
        mettre_a_jour_label_fichier();
        dialogues().information(
            parent, QStringLiteral("Sauvegarde"),
            depuis_utf8("Préférences sauvegardées dans :\n") + textes::depuis_chemin(chemin));
        return true;
    } catch (const std::exception& erreur) {
        dialogues().erreur(
            parent, ERREUR,
            QStringLiteral("Erreur lors de la sauvegarde : ") + depuis_utf8(erreur.what()));
        return false;
    }
}

void FenetreContraintes::a_propos() {
    dialogues().information(parent, depuis_utf8("À propos"),
                            depuis_utf8(textes::a_propos("Saisie des contraintes - v2.1")));
}

void FenetreContraintes::fermer_fenetre() { fermer(); }

bool FenetreContraintes::fermer() {
    // Runs once, from "❌ Fermer" or from the close event that the window's close button (and
    // quitting) send, see eventFilter. The window deletes itself once closed, and this object
    // with it.
    if (fermeture_en_cours_) return true;
    switch (demander_enregistrement()) {
        case Fin::rester:
            return false;
        case Fin::abandonner:
            // Nothing typed here reaches the engine: it holds what the last load or save gave.
            parent_principal->revenir_a_l_etat_enregistre();
            break;
        case Fin::poursuivre:
            synchroniser_data_avec_interface();
            parent_principal->mettre_a_jour_donnees();
            parent_principal->mettre_a_jour_affichage();
            break;
    }
    detruire_fenetre();
    return true;
}

bool FenetreContraintes::accepter_remplacement() {
    return demander_enregistrement() != Fin::rester;
}

bool FenetreContraintes::modifiee() const { return parent->isWindowModified(); }

void FenetreContraintes::marquer_modifiee() { parent->setWindowModified(true); }

void FenetreContraintes::suivre_modifications(Champ& champ) {
    champ.observer([this] { marquer_modifiee(); });
}

FenetreContraintes::Fin FenetreContraintes::demander_enregistrement() {
    if (!modifiee()) return Fin::poursuivre;
    switch (dialogues().question_annulable(parent, QStringLiteral("Confirmation"),
                                           QStringLiteral("Enregistrer les modifications ?"))) {
        case Dialogues::Reponse::oui:
            return enregistrer() ? Fin::poursuivre : Fin::rester;
        case Dialogues::Reponse::non:
            return Fin::abandonner;
        case Dialogues::Reponse::annuler:
            break;
    }
    return Fin::rester;
}

std::optional<std::int64_t> FenetreContraintes::nb_max_niveaux_saisi() {
    const auto nb_max = nombres::lire_entier(vers_utf8(var_nb_max_niveaux.texte()));
    if (!nb_max) {
        dialogues().erreur(parent, ERREUR, QStringLiteral("Veuillez entrer un nombre valide"));
        return std::nullopt;
    }
    if (*nb_max < 1) {
        dialogues().erreur(parent, ERREUR,
                           QStringLiteral("Le nombre max de niveaux doit être >= 1"));
        return std::nullopt;
    }
    return nb_max;
}

void FenetreContraintes::detruire_fenetre() {
    fermeture_en_cours_ = true;
    parent->close();
}

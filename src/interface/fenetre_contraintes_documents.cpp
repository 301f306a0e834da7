// The constraints window's commands that move data between the window, the engine, the
// preferences document and the main window: the synchronisation, opening, saving, the About
// box, the search and closing.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "document/construction.h"
#include "document/preferences.h"
#include "document/retenues.h"
#include "interface/curseur_occupe.h"
#include "interface/dialogues.h"
#include "interface/explication_contraintes.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/textes.h"
#include "moteur/chargement.h"
#include "moteur/entrees_recherche.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/preparation_recherche.h"
#include "moteur/recherche.h"
#include "moteur/saisie.h"

using textes::depuis_utf8;
using textes::vers_utf8;

namespace {

const QString ERREUR = QStringLiteral("Erreur");
const QString RECHERCHE_TERMINEE = depuis_utf8("Recherche terminée");
const QString REFUS_SAUVEGARDE = depuis_utf8(
    "Impossible de sauvegarder : le total des heures des niveaux n'est pas "
    "compatible avec le total HP+HSA des enseignants.");

// Holds a flag up for as long as it lives.
class Drapeau {
  public:
    explicit Drapeau(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
    ~Drapeau() { drapeau_ = false; }
    Drapeau(const Drapeau&) = delete;
    Drapeau& operator=(const Drapeau&) = delete;

  private:
    bool& drapeau_;
};

}  // namespace

void FenetreContraintes::synchroniser_data_avec_interface() {
    moteur::synchroniser_data(enseignants_liste, lignes_saisie());
}

void FenetreContraintes::ouvrir_preferences() {
    const auto choix =
        dialogues().fichier_a_ouvrir(parent, depuis_utf8("Ouvrir un fichier de préférences"),
                                     types_fichier_preferences(), QStringLiteral(".json"));
    if (!choix) return;
    const std::filesystem::path chemin = textes::chemin_depuis(*choix);
    try {
        const moteur::Valeur document = document::lire_fichier(chemin);
        moteur::charger_donnees(document);

        auto& principale = *parent_principal;
        principale.fichier_preferences = chemin;
        principale.prendre_entete(document);
        principale.mettre_a_jour_donnees();
        principale.mettre_a_jour_affichage();
        principale.mettre_a_jour_titre();

        fichier_preferences = chemin;
        mettre_a_jour_label_fichier();

        recharger_donnees();
        // The header, the global maximum, the level summary, the teacher count and both
        // drop-downs show the loaded document too, so that a later save or search uses it.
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
        statusbar->setText(depuis_utf8("✅ Préférences chargées : ") +
                           depuis_utf8(document::nom_fichier(chemin)));
        parent->setWindowModified(false);
    } catch (const std::exception& erreur) {
        const QString message = depuis_utf8(erreur.what());
        dialogues().erreur(parent, ERREUR,
                           QStringLiteral("Erreur lors du chargement : ") + message);
        statusbar->setText(depuis_utf8("❌ Erreur : ") + message);
    }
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
    const auto choix = dialogues().fichier_a_enregistrer(
        parent, depuis_utf8("Enregistrer les préférences sous..."), types_fichier_preferences(),
        QStringLiteral(".json"), QString());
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
    try {
        synchroniser_data_avec_interface();
        document::ContenuFenetre contenu;
        contenu.niveaux = niveaux_data_liste;
        contenu.niveaux_liste = niveaux_liste;
        contenu.nb_niveaux_max_global = nb_niveaux_max_effectif;
        contenu.enseignants_liste = enseignants_liste;
        contenu.lignes = lignes_saisie();
        contenu.etablissement = vers_utf8(var_etablissement.texte());
        contenu.matiere = vers_utf8(var_matiere.texte());
        // The kept distributions of the current file go along with the rest.
        document::ecrire_fichier(
            chemin, document::avec_retenues_du_fichier(document::construire_document(contenu),
                                                       fichier_preferences));

        fichier_preferences = chemin;
        parent->setWindowModified(false);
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

void FenetreContraintes::lancer_recherche() {
    if (recherche_en_cours_) return;
    const Drapeau en_cours(recherche_en_cours_);
    // The school and subject reach the main window and its title, also when the search is then
    // refused; trimmed, as the save writes them.
    auto& principale = *parent_principal;
    const std::string etablissement_saisi(
        nombres::sans_espaces(vers_utf8(var_etablissement.texte())));
    const std::string matiere_saisie(nombres::sans_espaces(vers_utf8(var_matiere.texte())));
    principale.etablissement = etablissement_saisi;
    principale.matiere = matiere_saisie;
    principale.mettre_a_jour_titre();

    if (!compatible_globale) {
        const auto [hp, hsa] = calculer_total_hp_enseignants();
        const moteur::TotauxHeures totaux{calculer_total_heures_niveaux(), hp, hsa};
        dialogues().erreur(parent, ERREUR, depuis_utf8(moteur::message_refus_recherche(totaux)));
        return;
    }

    const auto echec = [this](const std::exception& erreur) {
        // The cursor is back to normal here.
        dialogues().erreur(
            parent, ERREUR,
            QStringLiteral("Erreur lors de la recherche : ") + depuis_utf8(erreur.what()));
        statusbar->setText(depuis_utf8("❌ Erreur"));
    };
    moteur::EntreesRecherche entrees;
    try {
        // The engine also takes the window's level table, teacher list and global maximum, as
        // loading the saved document would: the search, the results window and the reports then
        // all see what the user sees here.
        const auto lignes = lignes_saisie();
        entrees = moteur::preparer_recherche({niveaux_data_liste, niveaux_liste, enseignants_liste,
                                              nb_niveaux_max_effectif, lignes});
    } catch (const moteur::ErreurAdoption& erreur) {
        echec(erreur);
        return;
    } catch (const moteur::Erreur& erreur) {
        dialogues().erreur(parent, ERREUR, depuis_utf8(erreur.what()));
        return;
    }

    moteur::ListeSolutions solutions;
    std::optional<moteur::Explication> explication;
    try {
        principale.mettre_a_jour_donnees();
        principale.mettre_a_jour_affichage();

        const CurseurOccupe curseur;
        statusbar->setText(depuis_utf8("⏳ Recherche en cours..."));
        // Once, so that the cursor and the status show before the search blocks the program.
        QApplication::processEvents();
        solutions = moteur::rechercher_solutions(entrees.contraintes, entrees.niveaux_souhaites,
                                                 entrees.nb_niveaux_max, enseignants_liste);
        // Still under the busy cursor: why nothing was found, and what would help.
        if (solutions.empty())
            explication = explication_contraintes::expliquer(entrees, enseignants_liste);
    } catch (const std::exception& erreur) {
        echec(erreur);
        return;
    }

    const QString nombre = depuis_utf8(nombres::entier(solutions.size()));
    principale.set_solutions(solutions, entrees.contraintes, entrees.niveaux_souhaites,
                             entrees.nb_niveaux_max, etablissement_saisi, matiere_saisie);
    if (solutions.empty()) {
        statusbar->setText(depuis_utf8("❌ Aucune solution trouvée"));
        const QString texte =
            depuis_utf8("Aucune solution trouvée.\nVérifiez vos contraintes ou assouplissez-les.");
        if (!explication) {
            dialogues().avertissement(parent, RECHERCHE_TERMINEE, texte);
            return;
        }
        // The change the user picks goes into the grid; "Appliquer et relancer" searches again
        // once this search has returned.
        const auto choix = dialogues().avertissement_explique(
            parent, RECHERCHE_TERMINEE, texte, explication_contraintes::pourquoi(*explication));
        if (choix && choix->rang >= 0 &&
            static_cast<std::size_t>(choix->rang) < explication->assouplissements.size()) {
            explication_contraintes::appliquer(*this, explication->assouplissements[choix->rang]);
            if (choix->relancer) QTimer::singleShot(0, this, &FenetreContraintes::lancer_recherche);
        }
        return;
    }
    statusbar->setText(depuis_utf8("✅ ") + nombre + depuis_utf8(" solution(s) trouvée(s)"));
    dialogues().information(parent, RECHERCHE_TERMINEE,
                            nombre + depuis_utf8(" solution(s) trouvée(s) !\n\nCliquez sur 'Voir "
                                                 "les résultats' dans la fenêtre principale."));
    // Straight away: the hours were synchronised and the main window refreshed before the
    // search. Unsaved changes are asked about first; the user may keep the window open.
    if (accepter_fin()) detruire_fenetre();
}

void FenetreContraintes::fermer_fenetre() { fermer(); }

bool FenetreContraintes::fermer() {
    // Runs once, from "❌ Fermer" or from the close event that the window's close button (and
    // quitting) send, see eventFilter. The window deletes itself once closed, and this object
    // with it.
    if (fermeture_en_cours_) return true;
    if (!accepter_fin()) return false;
    synchroniser_data_avec_interface();
    parent_principal->mettre_a_jour_donnees();
    parent_principal->mettre_a_jour_affichage();
    detruire_fenetre();
    return true;
}

bool FenetreContraintes::modifiee() const { return parent->isWindowModified(); }

void FenetreContraintes::marquer_modifiee() { parent->setWindowModified(true); }

void FenetreContraintes::suivre_modifications(Champ& champ) {
    champ.observer([this] { marquer_modifiee(); });
}

bool FenetreContraintes::accepter_fin() {
    if (!modifiee()) return true;
    switch (dialogues().question_annulable(parent, QStringLiteral("Confirmation"),
                                           QStringLiteral("Enregistrer les modifications ?"))) {
        case Dialogues::Reponse::oui:
            return enregistrer();
        case Dialogues::Reponse::non:
            return true;
        case Dialogues::Reponse::annuler:
            break;
    }
    return false;
}

void FenetreContraintes::detruire_fenetre() {
    fermeture_en_cours_ = true;
    parent->close();
}

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QMainWindow>

#include "interface/copies_moteur.h"

#include "interface/fenetre_resultats.h"
#include "moteur/departement/etat.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"

class CarnetRetenues;
class ListeRetenues;
class QLabel;
class QPushButton;
class QTreeWidget;
class Dialogues;

// The first window: shows the levels and teachers of the engine state, loads a preferences
// document at start-up and on demand, opens the constraints windows and keeps the results of
// the last search for the results window.
class FenetrePrincipale : public QMainWindow, public CopiesMoteur {
    Q_OBJECT

  public:
    // `chemins_possibles`: the start-up locations, tried in order.
    FenetrePrincipale(Dialogues& dialogues, std::vector<std::filesystem::path> chemins_possibles,
                      QWidget* parent = nullptr);

    void mettre_a_jour_donnees();
    void mettre_a_jour_titre();
    void mettre_a_jour_affichage();
    void charger_preferences_defaut();
    void creer_donnees_defaut();
    void ouvrir_preferences();
    void ouvrir_contraintes();
    void ouvrir_resultats();
    void a_propos();
    // "Quitter": every constraints window is closed first, each asking about its unsaved
    // changes; the program goes on when the user keeps one open.
    void quitter();
    bool fermer_fenetres_contraintes();
    void set_solutions(moteur::ListeSolutions solutions, moteur::ContraintesUtilisateur contraintes,
                       moteur::NiveauxSouhaites niveaux_souhaites,
                       moteur::NbNiveauxMax nb_niveaux_max,
                       std::optional<std::string> etablissement = std::nullopt,
                       std::optional<std::string> matiere = std::nullopt, moteur::Voeux voeux = {});

    // The last search's list once the results window has counted it exactly ("Calculer le
    // nombre exact"): the same solutions, their number known.
    void prendre_compte_exact(moteur::ListeSolutions exactes);

    // Takes "etablissement" and "matiere" from a loaded document where it has them, and its
    // kept distributions (also for the constraints window's own open command).
    void prendre_entete(const moteur::Valeur& document);

    // The engine state as the last load or save left it: kept after each of them, and put back
    // when the user drops a constraints window's changes ("Non" to "Enregistrer les
    // modifications ?"), with this window's copies and tables.
    void retenir_etat_enregistre();
    void revenir_a_l_etat_enregistre();

    // Shown in status texts and read by the constraints windows.
    void afficher_statut(const QString& texte);
    Dialogues& dialogues() { return dialogues_; }

    // Read and set by the constraints windows, which act on this window's behalf.
    std::string etablissement;
    std::string matiere;
    std::optional<std::filesystem::path> fichier_preferences;
    moteur::ContraintesUtilisateur contraintes_utilisateur;
    moteur::NiveauxSouhaites niveaux_souhaites;
    moteur::NbNiveauxMax nb_niveaux_max_utilisateur;
    // The wishes of the rows when the last search ran: the results window orders by them.
    moteur::Voeux voeux_solutions;
    moteur::ListeSolutions solutions;
    // The engine state the last search saw (its teachers, levels and hours), for the results
    // window and its reports; and the pins, order and solution shown when the results window
    // was last closed, until the next search.
    std::shared_ptr<const moteur::EtatMoteur> etat_solutions;
    std::optional<ChoixResultats> choix_resultats;
    // The copies of the engine's tables (enseignants_liste, niveaux_*, nb_niveaux_max_effectif)
    // are those of CopiesMoteur; the constraints windows append and remove teacher names.

    QTreeWidget* tree_niveaux = nullptr;
    QTreeWidget* tree_ens = nullptr;
    // The current document's kept distributions, checked after each search, and their list.
    CarnetRetenues* carnet_retenues = nullptr;
    ListeRetenues* liste_retenues = nullptr;
    QLabel* label_info = nullptr;
    QPushButton* btn_resultats = nullptr;
    QLabel* statusbar = nullptr;

  protected:
    // Closing this window ends the program: the constraints windows are asked first.
    void closeEvent(QCloseEvent* evenement) override;

  private:
    void creer_widgets();
    void creer_menus();
    void creer_carnet_retenues();
    QWidget* creer_cadre_niveaux();
    QWidget* creer_cadre_enseignants();
    QWidget* creer_boutons();
    // The kept distributions checked against the last search, and its count in the status bar.
    void annoncer_solutions();
    // Reads a document and hands it to the engine; raises moteur::Erreur.
    moteur::Valeur charger_fichier(const std::filesystem::path& chemin);
    // After a document loaded into the engine: copies, header, title, tables, current file and
    // the success status.
    void montrer_document(const std::filesystem::path& chemin, const moteur::Valeur& document);

    Dialogues& dialogues_;
    std::vector<std::filesystem::path> chemins_possibles_;
    moteur::EtatMoteur etat_enregistre_;
};

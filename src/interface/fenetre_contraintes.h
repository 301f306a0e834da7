#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>

#include <QPointer>
#include "interface/copies_moteur.h"

#include "interface/champs.h"
#include "interface/ligne_saisie.h"
#include "moteur/carte_ordonnee.h"
#include "moteur/departement/controles_heures.h"
#include "moteur/departement/entrees_recherche.h"
#include "moteur/departement/saisie.h"
#include "moteur/explication/explication.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"

class QComboBox;
class QDialog;
class QEvent;
class QGridLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;
class QWidget;
class Dialogues;
class FenetrePrincipale;
class EnTetesFiges;
class TacheMoteur;

// The constraints input window, built into the child window it is given (which owns every
// widget, and this object too: both go when the window is closed). The user enters, for every
// teacher, the service hours, an optional split of HP into two blocks and the per-level
// constraints; the hour checks follow every keystroke.
//
// The window works on copies of the engine's level table and teacher list, so editing them
// here never touches the engine; they reach it when a document is loaded.
class FenetreContraintes : public QObject, public CopiesMoteur {
    Q_OBJECT

  public:
    FenetreContraintes(QMainWindow* parent, FenetrePrincipale* parent_principal);
    ~FenetreContraintes() override;

    // Building and filling.
    void recharger_donnees();
    void creer_widgets();
    void creer_tableau();
    void charger_valeurs_depuis_moteur();
    void mettre_a_jour_label_fichier();
    void mettre_a_jour_affichage_niveaux();
    void mettre_a_jour_enseignants();
    // Runs `operation` after every write of `champ` (the user's or the program's).
    void trace_var(Champ& champ, std::function<void()> operation);
    // Scroll area: the grid keeps its natural size, and at least the canvas's width.
    void on_frame_configure();
    void on_canvas_configure(int largeur);
    // Completes the grid's pending layout and sets the scroll region (the grid frame's size).
    void ajuster_region_defilement();

    // Hour checks.
    double calculer_total_heures_niveaux() const;
    std::pair<double, double> calculer_total_hp_enseignants() const;  // HP, HSA
    void mettre_a_jour_total_heures();
    void verifier_compatibilite_globale();
    moteur::ResultatsHeures verifier_compatibilite_heures() const;
    void afficher_compatibilite();
    void calculer_bloc2(const std::string& enseignant);
    void verifier_blocs(const std::string& enseignant);

    // The teacher's row, or nullptr when the grid has none.
    LigneSaisie* ligne_de(const std::string& enseignant) const;
    // The rows of `vars` as texts, in teacher order (teachers without a row are left out).
    moteur::LignesSaisie lignes_saisie() const;
    // Level name -> hours of one group, in the order of `niveaux_liste`.
    moteur::HeuresParGroupe heures_par_groupe() const;
    Dialogues& dialogues();

    // Brings the hours and blocks typed in the grid into the engine's teacher records (before
    // closing, saving and searching).
    void synchroniser_data_avec_interface();

    // Whether anything the save writes changed since the window opened, saved or loaded a
    // document; the title shows it with Qt's "[*]" mark.
    bool modifiee() const;
    // Closes the window as "❌ Fermer" does, first asking "Enregistrer les modifications ?"
    // when it holds changes. False when it stays open (Annuler, or a save that did not
    // happen).
    bool fermer();
    // Before another document replaces what the window shows: asks "Enregistrer les
    // modifications ?" when it holds changes. False when the user keeps them (Annuler, or a
    // save that did not happen).
    bool accepter_remplacement();
    // Shows the document just loaded into the engine at `chemin` (by this window or the main
    // window): working copies, header fields, grid, summaries; no unsaved change.
    void montrer_document_charge(const std::filesystem::path& chemin);

  public slots:
    // Editing levels and teachers, resetting.
    void appliquer_nb_max_niveaux();
    void ajouter_niveau();
    void supprimer_niveau();
    void modifier_niveau();
    void ajouter_enseignant();
    void supprimer_enseignant();
    void reinitialiser();
    // The wishes of a teacher's row, in their dialog ("Vœux…").
    void modifier_voeux(const std::string& enseignant);
    // Documents, closing, search.
    void ouvrir_preferences();
    void sauvegarder_preferences();
    void sauvegarder_sous();
    void a_propos();
    void lancer_recherche();
    // Closes the window (also run by its close button); the window is then deleted. With
    // unsaved changes the user may keep it open.
    void fermer_fenetre();

  public:
    QMainWindow* parent;
    FenetrePrincipale* parent_principal;
    std::optional<std::filesystem::path> fichier_preferences;

    // The working copies of the engine's tables are those of CopiesMoteur.

    // One row per teacher shown in the grid, in teacher order; replaced by every rebuild.
    moteur::CarteOrdonnee<std::string, std::unique_ptr<LigneSaisie>> vars;
    bool compatible_globale = false;

    std::string etablissement;
    std::string matiere;
    ChampTexte var_etablissement;
    ChampTexte var_matiere;
    ChampTexte var_nb_max_niveaux;

    QPushButton* btn_sauvegarder = nullptr;
    QLabel* label_fichier = nullptr;
    QLabel* label_niveaux = nullptr;
    QLabel* label_total_heures = nullptr;
    QLabel* label_nb_enseignants = nullptr;
    QLabel* statusbar = nullptr;
    QComboBox* combo_supprimer_niveau = nullptr;
    QComboBox* combo_supprimer_enseignant = nullptr;
    QScrollArea* canvas = nullptr;
    QWidget* scrollable_frame = nullptr;
    // The grid's heading row and names' column, kept in view while it scrolls.
    EnTetesFiges* entetes_figes = nullptr;
    // The level dialog open from this window ("Ajouter un niveau" or "Modifier un niveau"),
    // or null; it is modal, so there is one at most.
    QPointer<QDialog> dialogue_niveau;
    // The wishes dialog open from a row's "Vœux…", or null.
    QPointer<QDialog> dialogue_voeux;
    // Runs the search off the GUI thread, one at a time.
    TacheMoteur* tache = nullptr;

  protected:
    // The window's close button, the grid frame's and the canvas's size changes.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    void creer_menus();
    QWidget* creer_entete();
    QWidget* creer_cadre_configuration();
    QWidget* creer_cadre_enseignants();
    QWidget* creer_barre_etat();
    QWidget* creer_boutons();
    void creer_entetes_colonnes(QGridLayout* grille);
    void creer_ligne(QGridLayout* grille, int rang, const std::string& enseignant);
    void attacher_observateurs(LigneSaisie& ligne, const std::string& enseignant);
    void dimensionner_cadre(int largeur_canvas);
    // What follows every change of the level table, of the teacher list: the grid is rebuilt
    // and keeps what was typed in the rows and columns that remain.
    // A level renamed takes its column's values (max, Fixe, wished level) with it.
    void rafraichir_apres_niveaux(
        const std::optional<std::pair<std::string, std::string>>& renomme = std::nullopt);
    void rafraichir_apres_enseignants();
    void reconstruire_en_gardant_les_saisies(
        const std::optional<std::pair<std::string, std::string>>& renomme = std::nullopt);
    // Unsaved changes: every write of a field the save reads marks the window.
    void marquer_modifiee();
    void suivre_modifications(Champ& champ);
    // What the user answers when the window's changes would be lost: go on (nothing to save,
    // or saved), drop them ("Non": the engine goes back to what the last load or save gave
    // it), or keep them (Annuler, or a save that did not happen).
    enum class Fin { poursuivre, abandonner, rester };
    Fin demander_enregistrement();
    // The global maximum of levels as its field shows it ("✅ Appliquer", the save); nothing,
    // after an error message, when it is not a whole number of at least 1.
    std::optional<std::int64_t> nb_max_niveaux_saisi();
    // The save commands; true when the document was written.
    bool enregistrer();
    bool enregistrer_sous();
    bool ecrire_document(const std::filesystem::path& chemin);
    // Closes the window without the closing command's steps (after a search that found
    // solutions).
    void detruire_fenetre();

    // After the search's job: the solutions go to the main window, the user is told.
    void montrer_resultat_recherche(const moteur::ListeSolutions& solutions,
                                    const std::optional<moteur::Explication>& explication,
                                    const moteur::EntreesRecherche& entrees,
                                    const std::string& etablissement_saisi,
                                    const std::string& matiere_saisie);

    bool fermeture_en_cours_ = false;
};

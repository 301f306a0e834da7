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

#include <QDialog>
#include <QStringList>

#include "impression/impression.h"
#include "interface/libelle_titre.h"
#include "moteur/departement/etat.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"
#include "moteur/vue/vue_solutions.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Dialogues;
class TacheMoteur;
class TriResultats;

// What the user chose in a results window, kept when it closes and given back when it opens
// again on the same search: the pins and order (the view, with what it has computed) and the
// solution shown.
struct ChoixResultats {
    moteur::VueSolutions vue;
    std::int64_t index = 0;
    // The name shown for the view's reference distribution.
    std::string reference;
};

// What a results window takes besides the search's outputs.
struct ContexteResultats {
    // The engine state the search saw: its teachers, levels and hours are those shown, copied,
    // printed and reported. None: the engine's state when the window opens.
    std::shared_ptr<const moteur::EtatMoteur> etat;
    // The choices of the last time the window was open on this search.
    std::optional<ChoixResultats> repris;
    // Where the window reports a cancelled job (the main window's status bar).
    std::function<void(const QString&)> statut;
    // Where the export dialogs open: the current document's folder (empty: the usual one).
    QString dossier;
    // The wishes of the search's rows, which the criterion `voeux` weighs.
    moteur::Voeux voeux;
    // Told the whole search's list once "Calculer le nombre exact" has counted it.
    std::function<void(const moteur::ListeSolutions&)> compte_exact;
};
class RetenuesResultats;

// Runs `f` with the engine's reads going to a copy of `etat` (on this thread only): a results
// window reads its search's state, whatever the engine's state has become since.
template <typename F>
decltype(auto) dans_etat(const moteur::EtatMoteur& etat, F&& f) {
    moteur::EtatMoteur copie = etat;
    const moteur::EtatLocal local(copie);
    return f();
}

// The modal results window: browses the first solutions of the last search one at a time,
// copies the solution shown to the clipboard and exports all of them as a report. Its
// synthesis shows, per teacher and level, the groups the solutions give; pins from it narrow
// the set and "Trier par" orders it: navigation, copy and exports follow that view. The
// synthesis, pins, sorting and the reports' rendering run as jobs (TacheMoteur).
//
// Beyond the exact count the solutions are those a depth-first search finds one after
// another: they are browsed with "Suivant" and "Précédent" only (their number is not known),
// and "Calculer le nombre exact" counts them in a job, up to the engine's work limit.
class FenetreResultats : public QDialog {
    Q_OBJECT

  public:
    // How many solutions can be browsed; the exports always take them all.
    static constexpr std::uint64_t MAX_AFFICHEES = 100;

    FenetreResultats(QWidget* parent, Dialogues& dialogues, moteur::ListeSolutions solutions,
                     moteur::ContraintesUtilisateur contraintes,
                     moteur::NiveauxSouhaites niveaux_souhaites,
                     moteur::NbNiveauxMax nb_niveaux_max, std::string etablissement = {},
                     std::string matiere = {}, ContexteResultats contexte = {});

    // The pins, order and solution shown, to give back when the window opens again.
    ChoixResultats choix() const;

    void afficher_solution(std::int64_t idx);
    void mettre_a_jour_navigation();
    void aller_premier();
    void aller_precedent();
    void aller_index();
    void aller_suivant();
    void aller_dernier();
    // Counts the whole search exactly in a job; the view, with its pins, follows.
    void calculer_compte_exact();
    void copier();
    void exporter_txt();
    void exporter_csv();
    // The solution shown, on paper through the print dialog or as a one-page PDF file.
    void exporter_pdf();
    void imprimer();

    // The tab-separated text of the solution shown, as `copier` puts it on the clipboard.
    QString texte_copie() const;

    // Pins and order of the view, each a job; once done, the first solution of the new set is
    // shown.
    void fixer(const moteur::Fixation& fixation);
    void retirer_fixation(const std::string& enseignant, const std::string& niveau);
    void retirer_fixations();
    void trier(moteur::Tri tri);
    // Several criteria, the next deciding ties of the previous; none for the search's order.
    // The view weighs the wishes and the reference first.
    void trier(std::vector<moteur::Tri> criteres);
    // The wishes and the reference the view's criteria weigh; the order is rebuilt (a job).
    void changer_parametres(moteur::ParametresCriteres parametres);
    // The pins `fixations` and the order `criteres` in place of the view's, in one job (the view
    // weighs the wishes and the reference first); once done, `repartition` is shown when it is
    // among the solutions browsed, the first solution otherwise, then `ensuite` runs.
    void reprendre_vue(std::vector<moteur::Fixation> fixations, std::vector<moteur::Tri> criteres,
                       moteur::Solution repartition, std::function<void()> ensuite = {});
    // The menu of a synthesis cell: one entry per possible number of groups with its count,
    // and the removal of the cell's pin. Empty when the cell has no synthesis.
    std::unique_ptr<QMenu> menu_case(int ligne, int colonne);

    const moteur::ContraintesUtilisateur contraintes;
    const moteur::NiveauxSouhaites niveaux_souhaites;
    const moteur::NbNiveauxMax nb_niveaux_max;
    const std::string etablissement;
    const std::string matiere;
    std::int64_t index_actuel = 0;
    // The engine state the search saw, which this window's reads of the engine use.
    const moteur::EtatMoteur etat;
    // The engine's teachers, levels and hours when the window opened.
    const std::vector<std::string> enseignants;
    const std::vector<std::string> niveaux;
    const std::unordered_map<std::string, std::pair<double, double>> data;
    // The solutions as shown: the search's (`vue.toutes()`), pinned and ordered from the
    // synthesis and the list.
    moteur::VueSolutions vue;
    // How many solutions of the view can be browsed by number: at most MAX_AFFICHEES; beyond
    // the exact count, those found so far.
    std::int64_t solutions_affichees() const { return solutions_affichees(vue); }
    static std::int64_t solutions_affichees(const moteur::VueSolutions& vue);

    LibelleTitre* label_titre = nullptr;
    QLabel* label_limite = nullptr;
    QPushButton* btn_premier = nullptr;
    QPushButton* btn_precedent = nullptr;
    QLineEdit* entry_index = nullptr;
    QLabel* label_total = nullptr;
    QPushButton* btn_aller = nullptr;
    QPushButton* btn_suivant = nullptr;
    QPushButton* btn_dernier = nullptr;
    // Shown while the search's count is out of reach.
    QPushButton* btn_compte_exact = nullptr;
    QTreeWidget* tree = nullptr;
    QComboBox* combo_tri = nullptr;
    // "puis par", "Référence : …", the wishes' marks and the impossible wishes.
    TriResultats* criteres_tri = nullptr;
    QTableWidget* table_synthese = nullptr;
    QListWidget* liste_fixations = nullptr;
    QPushButton* btn_retirer_fixation = nullptr;
    QPushButton* btn_retirer_fixations = nullptr;
    TacheMoteur* tache = nullptr;
    // The sort criterion's value of the solution shown; hidden in the canonical order.
    QLabel* label_critere = nullptr;
    // The kept distributions: "⭐ Retenir", rename, delete, "⚖️ Comparer", the workbook.
    RetenuesResultats* retenues = nullptr;
    QPushButton* btn_tableur = nullptr;

    // The solution at index_actuel, or an empty one when there is none.
    moteur::Solution solution_affichee() const;
    // Where the export dialogs open: the current document's folder (empty: the usual one).
    const QString& dossier_exports() const { return dossier_exports_; }

  protected:
    // The detail's or the synthesis's view resized: the Total column keeps its contents in
    // view, the levels' names their columns.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    void creer_widgets();
    // Whether solution `idx` of the view can be shown (beyond the exact count: found).
    bool peut_afficher(std::int64_t idx) const;
    // What depends on whether the count is known: the title, the navigation by number,
    // "Calculer le nombre exact".
    void afficher_portee();
    // The widths and headings of the detail's columns, and the synthesis's headings, to the
    // width of their views.
    void ajuster_colonnes_detail();
    void ajuster_entetes_synthese();
    // The levels' names, in the order of the columns of the detail and the synthesis.
    QStringList noms_niveaux() const;
    QLayout* creer_bande_titre();
    QLayout* creer_navigation();
    QWidget* creer_detail();
    QLayout* creer_boutons();
    QWidget* creer_synthese();
    QLayout* creer_tri();
    // After a change of pins or order: title, counts, pins, and the solution at `index` (the
    // first by default).
    void actualiser_vue(std::int64_t index = 0);
    // Shows the view given back at opening as it was left: its order, its pins, solution
    // `index`.
    void reprendre(std::int64_t index);
    // Changes a copy of the view in a job; the copy replaces the view once done and shows its
    // first solution, or `a_montrer` when it is among those browsed, then `ensuite` runs.
    void changer_vue(
        const QString& libelle,
        std::function<void(moteur::VueSolutions&, const moteur::LimitesComptage&)> changement,
        std::optional<moteur::Solution> a_montrer = std::nullopt,
        std::function<void()> ensuite = {});
    // The synthesis, computed in a job when the window opens; cancelled, the window closes.
    void calculer_synthese();
    // Fills the synthesis table; the view's synthesis is computed already (by a job).
    void afficher_synthese();
    // Tells the main window that a job was cancelled.
    void annoncer_annulation();
    // "Trier par" shows the view's order.
    void afficher_tri();
    void afficher_fixations();
    void afficher_titre();
    void afficher_critere();
    // texte_copie, with the engine's reads going to the search's state.
    QString texte_copie_de_la_recherche() const;
    // The solution shown, as its printed page presents it.
    impression::Repartitions repartition_affichee() const;
    // The file name an export proposes.
    std::string nom_propose(const char* extension) const;
    // The export dialog for one report kind: the chosen path, or nothing.
    std::optional<std::filesystem::path> choisir_export(const char* extension, const QString& titre,
                                                        const QString& libelle_type,
                                                        const QString& motif);
    // A report rendered in a job from a copy of the view, then written on the chosen path.
    using Rendu = std::function<void(std::ostream&, const moteur::VueSolutions&)>;
    void exporter_rapport(const char* extension, const QString& titre, const QString& libelle_type,
                          const QString& motif, Rendu rendre);
    void annoncer_export(const std::filesystem::path& chemin);
    void echec_export(const std::exception& erreur);

    Dialogues& dialogues_;
    std::function<void(const QString&)> statut_;
    std::function<void(const moteur::ListeSolutions&)> compte_exact_;
    const QString dossier_exports_;
};

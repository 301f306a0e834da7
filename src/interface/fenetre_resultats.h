#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QDialog>

#include "impression/impression.h"
#include "interface/libelle_titre.h"
#include "moteur/liste_solutions.h"
#include "moteur/types.h"
#include "moteur/vue_solutions.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Dialogues;
class RetenuesResultats;

// The modal results window: browses the first solutions of the last search one at a time,
// copies the solution shown to the clipboard and exports all of them as a report. Its
// synthesis shows, per teacher and level, the groups the solutions give; pins from it narrow
// the set and "Trier par" orders it: navigation, copy and exports follow that view.
class FenetreResultats : public QDialog {
    Q_OBJECT

  public:
    // How many solutions can be browsed; the exports always take them all.
    static constexpr std::uint64_t MAX_AFFICHEES = 100;

    FenetreResultats(QWidget* parent, Dialogues& dialogues, moteur::ListeSolutions solutions,
                     moteur::ContraintesUtilisateur contraintes,
                     moteur::NiveauxSouhaites niveaux_souhaites,
                     moteur::NbNiveauxMax nb_niveaux_max, std::string etablissement = {},
                     std::string matiere = {});

    void afficher_solution(std::int64_t idx);
    void mettre_a_jour_navigation();
    void aller_premier();
    void aller_precedent();
    void aller_index();
    void aller_suivant();
    void aller_dernier();
    void copier();
    void exporter_txt();
    void exporter_csv();
    // The solution shown, on paper through the print dialog or as a one-page PDF file.
    void exporter_pdf();
    void imprimer();

    // The tab-separated text of the solution shown, as `copier` puts it on the clipboard.
    QString texte_copie() const;

    // Pins and order of the view; each shows the first solution of the new set.
    void fixer(const moteur::Fixation& fixation);
    void retirer_fixation(const std::string& enseignant, const std::string& niveau);
    void retirer_fixations();
    void trier(moteur::Tri tri);
    // The menu of a synthesis cell: one entry per possible number of groups with its count,
    // and the removal of the cell's pin. Empty when the cell has no synthesis.
    std::unique_ptr<QMenu> menu_case(int ligne, int colonne);

    const moteur::ListeSolutions solutions;
    const moteur::Nombre nb_solutions;
    const moteur::ContraintesUtilisateur contraintes;
    const moteur::NiveauxSouhaites niveaux_souhaites;
    const moteur::NbNiveauxMax nb_niveaux_max;
    const std::string etablissement;
    const std::string matiere;
    std::int64_t index_actuel = 0;
    // The engine's teachers, levels and hours when the window opened.
    const std::vector<std::string> enseignants;
    const std::vector<std::string> niveaux;
    const std::unordered_map<std::string, std::pair<double, double>> data;
    // How many solutions of the view can be browsed.
    std::int64_t solutions_affichees;
    // The solutions as shown: the search's, pinned and ordered from the synthesis and the list.
    moteur::VueSolutions vue;

    LibelleTitre* label_titre = nullptr;
    QLabel* label_limite = nullptr;
    QPushButton* btn_premier = nullptr;
    QPushButton* btn_precedent = nullptr;
    QLineEdit* entry_index = nullptr;
    QLabel* label_total = nullptr;
    QPushButton* btn_aller = nullptr;
    QPushButton* btn_suivant = nullptr;
    QPushButton* btn_dernier = nullptr;
    QTreeWidget* tree = nullptr;
    QComboBox* combo_tri = nullptr;
    QTableWidget* table_synthese = nullptr;
    QListWidget* liste_fixations = nullptr;
    QPushButton* btn_retirer_fixation = nullptr;
    QPushButton* btn_retirer_fixations = nullptr;
    // The sort criterion's value of the solution shown; hidden in the canonical order.
    QLabel* label_critere = nullptr;
    // The kept distributions: "⭐ Retenir", rename, delete, "⚖️ Comparer", the workbook.
    RetenuesResultats* retenues = nullptr;
    QPushButton* btn_tableur = nullptr;

    // The solution at index_actuel, or an empty one when there is none.
    moteur::Solution solution_affichee() const;

  private:
    void creer_widgets();
    QLayout* creer_bande_titre();
    QLayout* creer_navigation();
    QWidget* creer_detail();
    QLayout* creer_boutons();
    QWidget* creer_synthese();
    QLayout* creer_tri();
    // After a change of pins or order: title, counts, synthesis, pins, first solution.
    void actualiser_vue();
    void afficher_synthese();
    void afficher_fixations();
    void afficher_titre();
    void afficher_critere();
    // The solution shown, as its printed page presents it.
    impression::Repartitions repartition_affichee() const;
    // The file name an export proposes.
    std::string nom_propose(const char* extension) const;
    // Runs the export dialog and the writer for one report kind.
    template <typename Ecrivain>
    void exporter(const char* extension, const QString& titre, const QString& libelle_type,
                  const QString& motif, Ecrivain ecrire);

    Dialogues& dialogues_;
};

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "export/comparaison.h"
#include "export/detail_solution.h"
#include "impression/comparaison.h"
#include "moteur/departement/etat.h"
#include "moteur/vue/criteres.h"

class Dialogues;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "⚖️ Comparer": two or three distributions side by side, chosen among those offered (the
// solution on screen and the kept ones). One column group per distribution, the cells where
// they differ highlighted, each teacher's hours and number of levels, and a last row per sort
// criterion (those of the candidates' orders weigh the wishes and the reference of
// `parametres`). Prints (Ctrl+P) and exports to PDF on one page, as impression::PageComparaison.
class DialogueComparaison : public QDialog {
    Q_OBJECT

  public:
    DialogueComparaison(QWidget* parent, Dialogues& dialogues,
                        std::vector<rapports::Candidat> offerts,
                        std::vector<std::string> enseignants, std::vector<std::string> niveaux,
                        rapports::Horaires horaires, std::string etablissement, std::string matiere,
                        std::optional<moteur::EtatMoteur> etat = {}, QString dossier_exports = {},
                        moteur::ParametresCriteres parametres = {});

    // Compares the offered distributions at these positions (two or three; the first three
    // taken).
    void choisir(const std::vector<std::size_t>& positions);
    // The positions compared, in the order of the drop-downs.
    std::vector<std::size_t> choisis() const;
    const rapports::Comparaison& comparaison() const { return comparaison_; }
    // The page printed and exported.
    impression::PageComparaison page() const;

    void imprimer();
    void exporter_pdf();

    // The table's heading rows (the names over their groups, then the columns); the teachers'
    // rows follow, then one row per criterion.
    static constexpr int LIGNES_ENTETE = 2;

    std::array<QComboBox*, 3> combos{};
    QTableWidget* table = nullptr;
    QLabel* label_erreur = nullptr;
    QPushButton* btn_imprimer = nullptr;
    QPushButton* btn_pdf = nullptr;

  private:
    void creer_widgets();
    void actualiser();
    void remplir_table();
    // "Comparaison_Proposition A_Proposition B" with the subject and date, for the PDF.
    std::string nom_document() const;

    Dialogues& dialogues_;
    const std::vector<rapports::Candidat> offerts_;
    const std::vector<std::string> enseignants_;
    const std::vector<std::string> niveaux_;
    const rapports::Horaires horaires_;
    const std::string etablissement_;
    const std::string matiere_;
    // The engine state the distributions are read in (a results window's search); none: the
    // engine's own.
    const std::optional<moteur::EtatMoteur> etat_;
    // Where the PDF export's dialog opens (empty: the usual folder).
    const QString dossier_exports_;
    // The wishes and the reference the criteria weigh.
    const moteur::ParametresCriteres parametres_;
    rapports::Comparaison comparaison_;
};

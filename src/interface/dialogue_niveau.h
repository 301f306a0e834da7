#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "moteur/departement/edition_niveaux.h"
#include "moteur/types.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Dialogues;

// The two level dialogs of the constraints window. Each is modal for the user and returns at
// once when shown: its validation runs on its first button, reports a refusal through
// Dialogues and leaves the dialog open with what was typed; on success the dialog is accepted
// and holds what it read. Tests fill the fields and press the buttons like a user.

// "Ajouter un niveau": name, hours and groups of a new level.
class DialogueAjoutNiveau : public QDialog {
    Q_OBJECT

  public:
    // `niveaux`: the working level table, for the names already used.
    DialogueAjoutNiveau(QWidget* parent, Dialogues& dialogues,
                        std::vector<moteur::FicheNiveau> niveaux);

    // The new level, once the dialog is accepted.
    const std::optional<moteur::FicheNiveau>& niveau() const { return niveau_; }

    QLineEdit* champ_nom = nullptr;
    QLineEdit* champ_heures = nullptr;
    QLineEdit* champ_groupes = nullptr;
    QPushButton* bouton_ajouter = nullptr;
    QPushButton* bouton_annuler = nullptr;

  private:
    void valider();

    Dialogues& dialogues_;
    std::vector<moteur::FicheNiveau> niveaux_;
    std::optional<moteur::FicheNiveau> niveau_;
};

// "Modifier un niveau": a level chosen in a drop-down, its new name, hours, groups and maximum
// per teacher, prefilled from its record.
class DialogueModificationNiveau : public QDialog {
    Q_OBJECT

  public:
    // `noms`: the choices of the drop-down (the first is selected); `niveaux`: the working
    // level table.
    DialogueModificationNiveau(QWidget* parent, Dialogues& dialogues,
                               const std::vector<std::string>& noms,
                               std::vector<moteur::FicheNiveau> niveaux);

    // Fills the fields from the first record named like the selected level.
    void charger_niveau();

    // The change, once the dialog is accepted.
    const std::optional<moteur::ModificationNiveau>& modification() const { return modification_; }

    QComboBox* combo_niveau = nullptr;
    QLineEdit* champ_nom = nullptr;
    QLineEdit* champ_heures = nullptr;
    QLineEdit* champ_groupes = nullptr;
    QLineEdit* champ_max = nullptr;
    QPushButton* bouton_enregistrer = nullptr;
    QPushButton* bouton_annuler = nullptr;

  private:
    void valider();

    Dialogues& dialogues_;
    std::vector<moteur::FicheNiveau> niveaux_;
    std::optional<moteur::ModificationNiveau> modification_;
};

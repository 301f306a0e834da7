#pragma once

#include <optional>

#include <QDialog>

#include "interface/dialogues.h"

class QLabel;
class QListWidget;
class QPushButton;

// The warning of a search without solution, with its "Pourquoi ?" part: the causes, then the
// changes that would give solutions (single ones, or pairs), each with its number of solutions.
// The user may pick one and apply it ("Appliquer", or a double click), or apply it and search
// again ("Appliquer et relancer"); the dialog then closes and says which.
class DialoguePourquoi : public QDialog {
    Q_OBJECT

  public:
    DialoguePourquoi(QWidget* parent, const QString& titre, const QString& texte,
                     const Dialogues::Pourquoi& pourquoi);

    // The change to apply, once the dialog was closed by applying one.
    std::optional<Dialogues::Choix> choix() const { return choix_; }

    QLabel* label_texte = nullptr;
    QLabel* label_causes = nullptr;
    QLabel* label_note = nullptr;                   // nullptr without a note
    QListWidget* liste_assouplissements = nullptr;  // nullptr when no change helps
    QPushButton* bouton_appliquer = nullptr;        // nullptr when no change helps
    QPushButton* bouton_relancer = nullptr;         // nullptr when no change helps
    QPushButton* bouton_ok = nullptr;

  private:
    void appliquer(bool relancer);

    std::optional<Dialogues::Choix> choix_;
};

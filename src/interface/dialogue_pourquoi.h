#pragma once

#include <optional>

#include <QDialog>

#include "interface/dialogues.h"

class QLabel;
class QListWidget;
class QPushButton;

// The warning of a search without solution, with its "Pourquoi ?" part: the causes, then the
// single changes that would give solutions, each with its number of solutions. The user may
// pick one and apply it ("Appliquer", or a double click); the dialog then closes and says which.
class DialoguePourquoi : public QDialog {
    Q_OBJECT

  public:
    DialoguePourquoi(QWidget* parent, const QString& titre, const QString& texte,
                     const Dialogues::Pourquoi& pourquoi);

    // The index of the change to apply, once the dialog was closed by applying one.
    std::optional<int> choix() const { return choix_; }

    QLabel* label_texte = nullptr;
    QLabel* label_causes = nullptr;
    QListWidget* liste_assouplissements = nullptr;  // nullptr when no change helps
    QPushButton* bouton_appliquer = nullptr;        // nullptr when no change helps
    QPushButton* bouton_ok = nullptr;

  private:
    void appliquer();

    std::optional<int> choix_;
};

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "moteur/vue/criteres.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

// "Vœux de {nom}": a teacher's wished numbers of groups, one line per level of the grid: a
// check box with the level's name (unticked: no wish on that level) and a spin box for the
// number of groups. Modal for the user, it returns at once when shown; "Enregistrer" accepts it
// with the wishes read, in the grid's level order. Tests tick, set and press like a user.
class DialogueVoeux : public QDialog {
    Q_OBJECT

  public:
    // `niveaux`: each level of the grid with the most groups a wish may ask for (its groups to
    // cover); `voeux`: the teacher's wishes so far.
    DialogueVoeux(QWidget* parent, const std::string& enseignant,
                  const std::vector<std::pair<std::string, std::int64_t>>& niveaux,
                  const moteur::VoeuxEnseignant& voeux);

    // The wishes as the dialog shows them: the ticked levels, in the grid's order.
    moteur::VoeuxEnseignant voeux() const;

    // One per level, in the grid's order.
    std::vector<QCheckBox*> coches;
    std::vector<QSpinBox*> nombres;
    QPushButton* bouton_enregistrer = nullptr;
    QPushButton* bouton_effacer = nullptr;
    QPushButton* bouton_annuler = nullptr;

  private:
    std::vector<std::string> niveaux_;
};

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "moteur/types.h"

class QLabel;
class QMenu;
class QPushButton;
class Dialogues;
class FenetreResultats;

// "Référence : …" in the results window: the distribution that the criterion "Au plus près de
// la référence" measures against. The button's menu offers none, each kept distribution of the
// current document, and a file: another preferences document (one of its kept distributions)
// or a CSV report written by Horalis (its first solution). Teachers of the reference outside
// the team are named in a warning; they weigh nothing.
class ReferenceResultats : public QWidget {
    Q_OBJECT

  public:
    ReferenceResultats(FenetreResultats& fenetre, Dialogues& dialogues);

    // The choices, each a job of the window once the reference is read.
    void retirer();
    void choisir_retenue(std::size_t i);
    void choisir_fichier();

    // The name shown for the view's reference: "aucune", the kept distribution's name, the
    // file's.
    std::string nom() const;
    // The name of a reference the window had when it was last closed.
    void reprendre(const std::string& nom);
    // The button shows the view's reference.
    void afficher();

    // The menu as the button opens it.
    std::unique_ptr<QMenu> menu();

    QPushButton* bouton = nullptr;

  private:
    // Hands the reference to the view, under the name `nom`, after the warning about teachers
    // outside the team.
    void choisir(std::optional<moteur::Solution> reference, const std::string& nom);

    FenetreResultats& fenetre_;
    Dialogues& dialogues_;
    // The names of the references chosen in this window (the view holds the distribution).
    std::vector<std::pair<moteur::Solution, std::string>> noms_;
};

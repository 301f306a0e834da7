#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QGroupBox>
#include <QPointer>

#include "export/comparaison.h"
#include "interface/carnet_retenues.h"

class CarnetRetenues;
class Dialogues;
class FenetreResultats;
class QListWidget;
class QPushButton;

// The results window's kept distributions: "⭐ Retenir" keeps the solution shown under a name
// the user types, with the pins and order in force; the list says where each stands against
// the search ("solution n° 12 345 sur 26 772"), and they can be taken up again ("↩️
// Reprendre": their pins and order back in the view, the distribution shown), renamed,
// deleted, compared ("⚖️ Comparer") and handed out in a workbook ("📗 Exporter tableur").
// Changes go into the current document file at once; without one, the user chooses where to
// save the department.
class RetenuesResultats : public QGroupBox {
    Q_OBJECT

  public:
    RetenuesResultats(FenetreResultats& fenetre, Dialogues& dialogues);

    // The main window's kept distributions, instead of the window's own (empty) ones.
    void utiliser(CarnetRetenues& carnet);
    CarnetRetenues& carnet() { return *carnet_; }

    void retenir();
    // The selected kept distribution's pins and order in the view, and the distribution shown.
    // A criterion the window cannot sort by now (the reference's without a reference chosen,
    // the wishes' without wishes) is left out, and a warning says why; so it is when the
    // distribution is not among the solutions browsed (the first one is shown).
    void reprendre();
    void renommer();
    void supprimer();
    void comparer();
    void exporter_tableur();

    // The distributions the comparison offers, each with its order: the one on screen
    // ("Solution n° 3") under the view's, then each kept one under the order it was kept with.
    std::vector<rapports::Candidat> candidats() const;

    QListWidget* liste = nullptr;
    QPushButton* btn_retenir = nullptr;
    QPushButton* btn_reprendre = nullptr;
    QPushButton* btn_comparer = nullptr;
    QPushButton* btn_renommer = nullptr;
    QPushButton* btn_supprimer = nullptr;

  private:
    void afficher();
    void mettre_a_jour_boutons();
    // The selected kept distribution, if any.
    std::optional<std::size_t> selection() const;
    // Asks for a name until one is free (`sauf`: the distribution being renamed) or the user
    // cancels.
    std::optional<std::string> demander_nom(const QString& titre, const QString& propose,
                                            std::optional<std::size_t> sauf);
    void echec(const std::exception& erreur);

    FenetreResultats& fenetre_;
    Dialogues& dialogues_;
    CarnetRetenues* propre_;
    QPointer<CarnetRetenues> carnet_;
};

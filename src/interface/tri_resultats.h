#pragma once

#include <array>
#include <string>
#include <vector>

#include <QWidget>

#include "moteur/vue/criteres.h"
#include "moteur/vue/vue_solutions.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class Dialogues;
class FenetreResultats;
class ReferenceResultats;

// The results window's order of several criteria and what the criteria weigh: under "Trier
// par", two "puis par" lists (a second and a third criterion deciding ties of the first), and
// the reference distribution ("Référence : …"). The lists offer the wishes' criterion when the
// search's rows had wishes, and the reference's once one is chosen; without them the window
// offers exactly what it did before. Also shows, per teacher of the solution shown, the wishes
// met or missed, and the teachers whose wishes no best solution meets.
class TriResultats : public QWidget {
    Q_OBJECT

  public:
    TriResultats(FenetreResultats& fenetre, Dialogues& dialogues, moteur::Voeux voeux);

    // The criteria a list offers, in the command line's order.
    std::vector<moteur::Tri> criteres_offerts() const;
    // The order the three lists show: the criteria chosen, each once, none for the search's
    // order.
    std::vector<moteur::Tri> criteres_choisis() const;
    // Sorts by the lists' order (a job of the window).
    void appliquer();
    // The lists and the reference as the view has them.
    void afficher();

    // The wishes of the search's rows and the chosen reference, as the view's criteria weigh
    // them.
    moteur::ParametresCriteres parametres() const;
    const moteur::Voeux& voeux() const { return voeux_; }

    // The marks of the wishes in the detail of the solution shown: in each row whose teacher
    // has wishes, the cell of each wished level, met or missed ("voulait 2 × 3e, en a 1").
    void marquer_voeux(QTreeWidget& detail, const moteur::Solution& solution,
                       const std::vector<std::string>& niveaux) const;
    // "Vœux impossibles à satisfaire ensemble : …", from the view's least-cost tables; hidden
    // when every wish can be met, without wishes, and until a job has computed it.
    void afficher_voeux_impossibles();

    std::array<QComboBox*, 2> listes_puis_par{};
    ReferenceResultats* reference = nullptr;
    // Shown under the detail of the solution (the window places it).
    QLabel* label_impossibles = nullptr;

  private:
    // Fills "Trier par" (the search's order first) from the criteria offered.
    void remplir_premier(QComboBox* liste) const;

    FenetreResultats& fenetre_;
    moteur::Voeux voeux_;
};

// Computes the view's teachers with wishes no best solution meets, so that the window reads
// them at once afterwards (in a job, on the job's copy of the view). Nothing without wishes or
// beyond the exact count.
void preparer_voeux_impossibles(const moteur::VueSolutions& vue,
                                const moteur::LimitesComptage& limites);

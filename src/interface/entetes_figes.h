#pragma once

#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

class QEvent;
class QFrame;
class QGridLayout;
class QScrollArea;
class QWidget;

// Frozen panes for the constraints grid: its heading row (the levels) stays at the top of the
// scroll area and its first column (the teachers' names) at the left while the grid scrolls, so
// that whoever types always sees whose row and which level the field belongs to.
//
// Copies of the heading cells and of the names are laid over the scroll area's view, at the
// places of the originals: the row follows the horizontal scrolling only, the column the
// vertical one only, and the corner ("Enseignant") neither. Unscrolled, each copy covers its
// original exactly.
class EnTetesFiges : public QObject {
    Q_OBJECT

  public:
    // `grille`: the widget of the scroll area that holds the grid.
    EnTetesFiges(QScrollArea* zone, QWidget* grille);

    // After each build of the grid: copies its row 0 and its column 0. Nothing is frozen
    // without a heading row (no level).
    void recopier(QGridLayout* disposition);
    // Puts the copies where the originals are, given the scrolling.
    void placer();

    // The strips over the view: the heading row, the names' column, their corner.
    QWidget* ligne() const { return ligne_; }
    QWidget* colonne() const { return colonne_; }
    QWidget* coin() const { return coin_; }

  protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    using Copies = std::vector<std::pair<QPointer<QWidget>, QWidget*>>;
    void vider();
    // Brings a field that gets the focus out from under the strips.
    void montrer(QWidget* champ);

    QScrollArea* zone_;
    QWidget* grille_;
    QWidget* vue_;  // the scroll area's viewport
    QWidget* ligne_;
    QWidget* colonne_;
    QWidget* coin_;
    // Their edges over the grid once it has scrolled under them.
    QFrame* bord_ligne_;
    QFrame* bord_colonne_;
    Copies copies_ligne_;
    Copies copies_colonne_;
    Copies copies_coin_;
    int bas_ligne_ = 0;
    int droite_colonne_ = 0;
    int bas_colonne_ = 0;
};

#pragma once

#include <QGroupBox>

class CarnetRetenues;
class QTreeWidget;

// The main window's list of kept distributions, under the teachers: each name and where it
// stands against the last search. Hidden while there is none.
class ListeRetenues : public QGroupBox {
    Q_OBJECT

  public:
    explicit ListeRetenues(CarnetRetenues& carnet, QWidget* parent = nullptr);

    QTreeWidget* tree = nullptr;

  private:
    void afficher();

    CarnetRetenues& carnet_;
};

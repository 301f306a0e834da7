#pragma once

#include <QApplication>

// The busy cursor over the whole application while it lives: it goes back to normal however
// the work ends (a search, or the synthesis of a very large set of solutions).
class CurseurOccupe {
  public:
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QApplication::restoreOverrideCursor(); }
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
};

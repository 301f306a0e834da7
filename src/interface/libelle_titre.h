#pragma once

#include <QLabel>
#include <QString>

// A heading that holds a count: when the window is too narrow for it, the text before the
// count ("Collège Est - Maths - ") gives way first, cut with "…", so that the count and what
// follows it are always read in full. The whole text stays in the tooltip.
class LibelleTitre : public QLabel {
    Q_OBJECT

  public:
    explicit LibelleTitre(QWidget* parent = nullptr);

    // `debut` may be cut; `compte` (the count and its words) never is. `exact`: the tooltip,
    // the count with every digit when it is shown rounded (empty: the text itself).
    void definir(const QString& debut, const QString& compte, const QString& exact = {});
    QString texte_complet() const { return debut_ + compte_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

  private:
    void ajuster();

    QString debut_;
    QString compte_;
};

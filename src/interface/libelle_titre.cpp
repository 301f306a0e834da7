/*
 * Fits a two-part heading into the width the layout grants. definir stores the parts and requests
 * a new layout, the size hints give the preferred and smallest widths, and ajuster rewrites the
 * label's text after each change, resize or show. The displayed text may thus be cut, while debut_
 * and compte_ keep the whole.
 */
#include "interface/libelle_titre.h"

#include <QFontMetrics>

LibelleTitre::LibelleTitre(QWidget* parent) : QLabel(parent) {
    // Its whole text when there is room, down to the count alone.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LibelleTitre::definir(const QString& debut, const QString& compte, const QString& exact) {
    debut_ = debut;
    compte_ = compte;
    setToolTip(exact.isEmpty() ? texte_complet() : exact);
    updateGeometry();
    ajuster();
}

QSize LibelleTitre::sizeHint() const {
    const QFontMetrics mesures(font());
    const int marge = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return {mesures.horizontalAdvance(texte_complet()) + marge, QLabel::sizeHint().height()};
}

QSize LibelleTitre::minimumSizeHint() const {
    // Room for the count and a cut start.
    const QFontMetrics mesures(font());
    const QSize base = QLabel::minimumSizeHint();
    const int marge = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return {mesures.horizontalAdvance(QStringLiteral("…") + compte_) + marge, base.height()};
}

void LibelleTitre::resizeEvent(QResizeEvent* evenement) {
    QLabel::resizeEvent(evenement);
    ajuster();
}

void LibelleTitre::showEvent(QShowEvent* evenement) {
    QLabel::showEvent(evenement);
    ajuster();
}

void LibelleTitre::ajuster() {
    // Laid out only once shown: until then, the whole text.
    if (!isVisible()) {
        setText(texte_complet());
        return;
    }
    const QFontMetrics mesures(font());
    const int place = contentsRect().width() - 2 * margin();
    // The count is served first and the start gets the rest: with 200 pixels available and a count
    // of 120, the start is cut to 80. At zero or less it is dropped, without even an ellipsis.
    const int reste = place - mesures.horizontalAdvance(compte_);
    QString debut = debut_;
    if (mesures.horizontalAdvance(debut_) > reste)
        debut = reste > 0 ? mesures.elidedText(debut_, Qt::ElideRight, reste) : QString();
    setText(debut + compte_);
}

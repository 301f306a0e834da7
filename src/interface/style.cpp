#include "interface/style.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include "impression/polices.h"

namespace style {

QFont police(int taille, bool gras, bool italique) {
    return polices::police(taille, gras, italique);
}

QFont police_fleches(int taille) {
    QFont font = police(taille);
    // The family that "Arial" resolves to comes first (a family the font database does not
    // hold would be skipped in favour of the next one), then the text font for the arrows.
    font.setFamilies({QFontInfo(font).family(), QStringLiteral("DejaVu Sans")});
    return font;
}

namespace {

// The size of the bold texts of the style sheet: headings, frame titles, primary buttons.
constexpr int TAILLE_GRAS = 10;

}  // namespace

QFont police_entetes() { return police(TAILLE_GRAS, true); }

void configurer_styles() {
    // Without the emoji font in Arial's fallbacks, "⚠️" would render in black and white.
    polices::installer_substitutions();
    QApplication::setFont(police(10));
    // Style sheet fonts do not pass on to child widgets: a frame's bold title leaves its
    // contents in the normal font.
    qApp->setStyleSheet(
        QStringLiteral("QHeaderView::section { font: bold %1pt \"Arial\"; }"
                       "QGroupBox { font: bold %1pt \"Arial\"; }"
                       "QPushButton[primaire=\"true\"] { font: bold %1pt \"Arial\"; }"
                       "*[surligne=\"true\"] { background-color: #ffe58a; }")
            .arg(TAILLE_GRAS));
}

void style_primaire(QWidget* bouton) { bouton->setProperty("primaire", true); }

void couleur_texte(QWidget* widget, const QString& couleur) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(couleur));
    palette.setColor(QPalette::Text, QColor(couleur));
    widget->setPalette(palette);
}

namespace {

void marquer(QWidget* widget, bool surligne) {
    widget->setProperty("surligne", surligne);
    // A dynamic property reaches the style sheet once the widget is polished again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

void surligner(QWidget* widget, int millisecondes) {
    if (!widget) return;
    marquer(widget, true);
    auto* minuterie =
        widget->findChild<QTimer*>(QStringLiteral("surbrillance"), Qt::FindDirectChildrenOnly);
    if (!minuterie) {
        minuterie = new QTimer(widget);
        minuterie->setObjectName(QStringLiteral("surbrillance"));
        minuterie->setSingleShot(true);
        QObject::connect(minuterie, &QTimer::timeout, widget, [widget] { marquer(widget, false); });
    }
    minuterie->start(millisecondes);
}

void partager_colonnes(QTreeView* table) {
    auto* entete = table->header();
    entete->setSectionResizeMode(QHeaderView::Stretch);
    entete->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

void largeur_en_caracteres(QWidget* widget, int caracteres) {
    const int chiffres = widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres;
    // Room for the frame and inner margins, and for a drop-down list's arrow.
    const int cadre = qobject_cast<QComboBox*>(widget) ? 32 : 12;
    widget->setFixedWidth(chiffres + cadre);
}

void tenir_dans_l_ecran(QWidget* fenetre) {
    if (const QScreen* ecran = fenetre->screen()) tenir_dans(fenetre, ecran->availableGeometry());
}

void tenir_dans(QWidget* fenetre, const QRect& zone) {
    // The title bar and the frame lie outside the window's size: room for the usual ones.
    constexpr int BARRE_DE_TITRE = 32, BORD = 4;
    const QSize place =
        (zone.size() - QSize(2 * BORD, BARRE_DE_TITRE + 2 * BORD)).expandedTo(QSize(1, 1));
    fenetre->setMinimumSize(fenetre->minimumSize().boundedTo(place));
    fenetre->resize(fenetre->size().boundedTo(place));
}

}  // namespace style

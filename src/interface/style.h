#pragma once

#include <QFont>
#include <QString>

class QRect;
class QTreeView;
class QWidget;

// Fonts and styles shared by every window. Every font is "Arial"; fontconfig maps it to its
// metric clone, and the colour emoji font is added to its fallbacks so emoji show in colour.
namespace style {

QFont police(int taille, bool gras = false, bool italique = false);

// `police` with a text font that draws ◀ and ▶ (DejaVu Sans) ahead of the colour emoji font:
// the arrows then read as arrows and grey out with a disabled button. Only for texts whose
// symbols should not be colour emoji; elsewhere "⚠️", "⚙️" and "✏️" keep their colours.
QFont police_fleches(int taille);

// Application-wide settings, applied once by the main window: default font, column headings,
// labelled frames and the primary button style.
void configurer_styles();

// The column headings' font, the one the style sheet gives them (bold, 10 pt): for measuring
// what a heading needs.
QFont police_entetes();

// Marks a button with the primary style (Arial 10 bold).
void style_primaire(QWidget* bouton);

// A label's text colour ("gray", "red", "orange", "green").
void couleur_texte(QWidget* widget, const QString& couleur);

// Marks a field that the program has just written (a light yellow background) for
// `millisecondes`, so that the user sees what changed. The mark is the widget's "surligne"
// property; a child timer named "surbrillance" takes it off, restarted by a new mark.
void surligner(QWidget* widget, int millisecondes);

// Shares a table's width among its columns: the first (the names) as wide as its contents,
// the others in equal parts of the rest, so that no name is cut while there is room.
void partager_colonnes(QTreeView* table);

// Fixes the width of an entry field or a drop-down list to hold `caracteres` digits.
void largeur_en_caracteres(QWidget* widget, int caracteres);

// Keeps a window, with its title bar and frame, within the free area of its screen (a laptop's
// 1280×800 or 1366×768 less its panels): its size, and its minimum size, shrink to fit; they
// are left as they are on a larger screen.
void tenir_dans_l_ecran(QWidget* fenetre);
void tenir_dans(QWidget* fenetre, const QRect& zone);

}  // namespace style

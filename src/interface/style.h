#pragma once

#include <QFont>
#include <QString>

class QWidget;

// Fonts and styles shared by every window. Every font is "Arial"; fontconfig maps it to its
// metric clone, and the colour emoji font is added to its fallbacks so emoji show in colour.
namespace style {

QFont police(int taille, bool gras = false, bool italique = false);

// Application-wide settings, applied once by the main window: default font, column headings,
// labelled frames and the primary button style.
void configurer_styles();

// Marks a button with the primary style (Arial 10 bold).
void style_primaire(QWidget* bouton);

// A label's text colour ("gray", "red", "orange", "green").
void couleur_texte(QWidget* widget, const QString& couleur);

// Fixes the width of an entry field or a drop-down list to hold `caracteres` digits.
void largeur_en_caracteres(QWidget* widget, int caracteres);

}  // namespace style

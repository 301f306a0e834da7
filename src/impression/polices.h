#pragma once

#include <QFont>

// The application's fonts, for the windows and the printed pages alike. Every font is "Arial";
// fontconfig maps it to its metric clone.
namespace polices {

QFont police(int taille, bool gras = false, bool italique = false);

// Adds the colour emoji font to Arial's fallbacks, so that "⚠️" shows in colour on screen.
void installer_substitutions();

}  // namespace polices

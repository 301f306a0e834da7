#pragma once

#include <QString>

class QHeaderView;

// The column headings of the levels in a table that shares its width among them (the detail
// of a solution, the synthesis). A lycée's levels have long names ("1re STI2D", "Tle
// expertes"): when a column's share would cut its name, the name goes on two lines, broken at
// the space nearest its middle, and the heading grows in height; the full name is always the
// heading's tooltip.
namespace entetes_niveaux {

// `nom` on two lines, broken at the space nearest its middle; unchanged without a space.
QString sur_deux_lignes(const QString& nom);

// Gives the headings of columns `premiere` to `premiere + noms.size() - 1` of `entete` the
// level names, each on two lines when one would not fit in `largeur` pixels.
void ajuster(QHeaderView& entete, int premiere, const QStringList& noms, int largeur);

}  // namespace entetes_niveaux

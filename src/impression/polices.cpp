#include "impression/polices.h"

#include <QStringList>

namespace polices {

QFont police(int taille, bool gras, bool italique) {
    QFont font(QStringLiteral("Arial"), taille);
    font.setBold(gras);
    font.setItalic(italique);
    return font;
}

void installer_substitutions() {
    // A plain setFamilies({"Arial", "Noto Color Emoji"}) would lose the mapping of Arial to
    // Liberation Sans.
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"),
                                                         QStringLiteral("Noto Color Emoji")});
}

}  // namespace polices

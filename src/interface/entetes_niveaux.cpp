#include "interface/entetes_niveaux.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>

#include "interface/style.h"

namespace entetes_niveaux {

QString sur_deux_lignes(const QString& nom) {
    const qsizetype milieu = nom.size() / 2;
    qsizetype coupure = -1;
    for (qsizetype i = 0; i < nom.size(); ++i)
        if (nom[i] == QLatin1Char(' ') &&
            (coupure < 0 || std::abs(i - milieu) < std::abs(coupure - milieu)))
            coupure = i;
    if (coupure < 0) return nom;
    return nom.left(coupure) + QLatin1Char('\n') + nom.mid(coupure + 1);
}

void ajuster(QHeaderView& entete, int premiere, const QStringList& noms, int largeur) {
    QAbstractItemModel* modele = entete.model();
    if (!modele) return;
    // The width a heading needs on one line is its present size hint with its widest line
    // swapped for the whole name, so that it is known without writing the heading (each change
    // lays the heading out again).
    const QFontMetrics mesure(style::police_entetes());
    const auto largeur_texte = [&](const QString& texte) {
        int plus_large = 0;
        for (const QString& ligne : texte.split(QLatin1Char('\n')))
            plus_large = std::max(plus_large, mesure.horizontalAdvance(ligne));
        return plus_large;
    };
    for (int i = 0; i < noms.size(); ++i) {
        const int colonne = premiere + i;
        const QString& nom = noms[i];
        const QString actuel = modele->headerData(colonne, Qt::Horizontal).toString();
        const int sur_une_ligne =
            entete.sectionSizeHint(colonne) - largeur_texte(actuel) + largeur_texte(nom);
        const QString texte = sur_une_ligne > largeur ? sur_deux_lignes(nom) : nom;
        if (texte != actuel) modele->setHeaderData(colonne, Qt::Horizontal, texte);
        if (modele->headerData(colonne, Qt::Horizontal, Qt::ToolTipRole).toString() != nom)
            modele->setHeaderData(colonne, Qt::Horizontal, nom, Qt::ToolTipRole);
    }
}

}  // namespace entetes_niveaux

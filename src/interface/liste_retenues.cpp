/*
 * Mirrors the carnet's kept distributions in a two-column tree. The constructor fills it once,
 * then each modifie signal empties and rebuilds it, so the rows hold no state of their own. The
 * group box also fits its height to the rows and hides itself when there are none.
 */
#include "interface/liste_retenues.h"

#include <algorithm>

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "interface/carnet_retenues.h"
#include "interface/textes.h"

ListeRetenues::ListeRetenues(CarnetRetenues& carnet, QWidget* parent)
    : QGroupBox(textes::depuis_utf8("⭐ Répartitions retenues"), parent), carnet_(carnet) {
    // As tall as its list: the teachers' table takes the room left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(10, 10, 10, 10);
    tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Nom"), textes::depuis_utf8("État")});
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(true);
    disposition->addWidget(tree);
    connect(&carnet_, &CarnetRetenues::modifie, this, &ListeRetenues::afficher);
    afficher();
}

void ListeRetenues::afficher() {
    tree->clear();
    const auto& retenues = carnet_.retenues();
    for (std::size_t i = 0; i < retenues.size(); ++i) {
        const auto& etat = carnet_.etat(i);
        // A distribution with no state yet gets no mark at all, which sets it apart from one that
        // was checked and found invalid.
        const char* marque = !etat ? "" : etat->valide() ? "✅ " : "⚠️ ";
        auto* ligne =
            new QTreeWidgetItem(tree, {textes::depuis_utf8(retenues[i].nom),
                                       textes::depuis_utf8(marque + carnet_.texte_etat(i))});
        ligne->setToolTip(1, textes::depuis_utf8(carnet_.texte_etat_exact(i)));
    }
    // A read error adds a row with an empty name, so the box shows even when no distribution could
    // be read.
    if (!carnet_.erreur_lecture().empty())
        new QTreeWidgetItem(tree, {QString(), textes::depuis_utf8("⚠️ Illisibles : " +
                                                                  carnet_.erreur_lecture())});
    // As tall as its rows, up to four; more scroll.
    const int lignes = std::clamp(tree->topLevelItemCount(), 1, 4);
    // With 16-pixel text, two rows take 2 × 22 = 44 pixels besides the header and frame; nine rows
    // count as four, or 88.
    tree->setFixedHeight(tree->header()->sizeHint().height() +
                         lignes * (tree->fontMetrics().height() + 6) + 2 * tree->frameWidth());
    setVisible(tree->topLevelItemCount() > 0);
}

/*
 * Keeps the heading row and the names' column of a scrolled grid in sight by laying copies of
 * their cells over the viewport. recopier pairs each original cell with a copy in one of three
 * strips (row, column, corner), and placer moves strips and copies according to the scroll bars
 * and the originals' geometry. placer runs again on each scroll and, through the event filter,
 * when the grid or the view changes. montrer uses the edges that placer computed to bring a
 * focused field out from under the strips. After the grid's cells are rebuilt, recopier has to be
 * called again, as the copies do not follow changes of text.
 */
#include "interface/entetes_figes.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A copy of a heading cell or of a name: its labels with their texts, fonts and colours, the
// widgets that hold them laid out as in the original.
QWidget* copier(QWidget* original, QWidget* parent) {
    if (auto* label = qobject_cast<QLabel*>(original)) {
        auto* copie = new QLabel(label->text(), parent);
        copie->setFont(label->font());
        copie->setAlignment(label->alignment());
        copie->setPalette(label->palette());
        // Mouse events pass through the copied label to what lies beneath it.
        copie->setAttribute(Qt::WA_TransparentForMouseEvents);
        return copie;
    }
    // Any other widget becomes a plain container whose children are copied in turn. It gets no
    // layout: suivre gives its children their places.
    auto* copie = new QWidget(parent);
    for (auto* enfant : original->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        copier(enfant, copie);
    return copie;
}

// The copy's inner widgets take the geometry of the original's.
void suivre(QWidget* original, QWidget* copie) {
    // Children are paired by position, which works because copier creates them in the order of the
    // originals. Stopping at the shorter list covers an original that has gained or lost a child
    // since it was copied.
    const auto originaux = original->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto copies = copie->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < std::min(originaux.size(), copies.size()); ++i) {
        copies[i]->setGeometry(originaux[i]->geometry());
        suivre(originaux[i], copies[i]);
    }
}

// A strip over the view, white like the grid.
QWidget* bande(QWidget* vue) {
    auto* widget = new QWidget(vue);
    widget->setBackgroundRole(QPalette::Base);
    widget->setAutoFillBackground(true);
    // Stays hidden until placer finds heading cells to show.
    widget->hide();
    return widget;
}

}  // namespace

// The strips are children of the viewport, not of the grid, so scrolling does not carry them away.
// The object itself belongs to the scroll area and is destroyed with it.
EnTetesFiges::EnTetesFiges(QScrollArea* zone, QWidget* grille)
    : QObject(zone),
      zone_(zone),
      grille_(grille),
      vue_(zone->viewport()),
      ligne_(bande(zone->viewport())),
      colonne_(bande(zone->viewport())),
      coin_(bande(zone->viewport())),
      bord_ligne_(new QFrame(ligne_)),
      bord_colonne_(new QFrame(colonne_)) {
    bord_ligne_->setFrameShape(QFrame::HLine);
    bord_colonne_->setFrameShape(QFrame::VLine);
    for (QFrame* bord : {bord_ligne_, bord_colonne_}) bord->setFrameShadow(QFrame::Sunken);
    connect(zone->horizontalScrollBar(), &QScrollBar::valueChanged, this, &EnTetesFiges::placer);
    connect(zone->verticalScrollBar(), &QScrollBar::valueChanged, this, &EnTetesFiges::placer);
    // After the scroll area has brought the field into view its own way.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* champ) {
        // The call is queued, and the field may be deleted before it runs: the QPointer is then
        // null and montrer returns at once.
        QMetaObject::invokeMethod(
            this, [this, champ = QPointer<QWidget>(champ)] { montrer(champ); },
            Qt::QueuedConnection);
    });
    grille->installEventFilter(this);
    zone->viewport()->installEventFilter(this);
}

void EnTetesFiges::vider() {
    for (auto* copies : {&copies_ligne_, &copies_colonne_, &copies_coin_}) {
        // Only the copies are deleted; the originals belong to the grid. Deleting a copy also
        // removes it from its strip.
        for (auto& [original, copie] : *copies) delete copie;
        copies->clear();
    }
}

void EnTetesFiges::recopier(QGridLayout* disposition) {
    vider();
    bool entete = false;
    for (int i = 0; i < disposition->count(); ++i) {
        int rang = 0, colonne = 0, hauteur = 0, largeur = 0;
        disposition->getItemPosition(i, &rang, &colonne, &hauteur, &largeur);
        // Null for an item that is a layout or a spacer, which is skipped.
        QWidget* original = disposition->itemAt(i)->widget();
        // Row 0 and column 0, save the separator under the rows (it spans many columns).
        if (!original || (rang != 0 && colonne != 0) || largeur > 1) continue;
        if (rang == 0 && colonne == 0) {
            copies_coin_.emplace_back(original, copier(original, coin_));
        } else if (rang == 0) {
            copies_ligne_.emplace_back(original, copier(original, ligne_));
            entete = true;
        } else {
            copies_colonne_.emplace_back(original, copier(original, colonne_));
        }
    }
    // No level: the grid shows a message, nothing to freeze.
    if (!entete) vider();
    // Also needed after vider(): with no copies left, this is what hides the strips.
    placer();
}

void EnTetesFiges::placer() {
    const int dx = zone_->horizontalScrollBar()->value();
    const int dy = zone_->verticalScrollBar()->value();
    // Where the heading row ends and the names' column: halfway to the next row or column.
    auto* disposition = qobject_cast<QGridLayout*>(grille_->layout());
    // A vertical spacing of 6 adds 3 pixels below the headings. Without a grid layout nothing is
    // added.
    const int ecart_v = disposition ? disposition->verticalSpacing() / 2 : 0;
    const int ecart_h = disposition ? disposition->horizontalSpacing() / 2 : 0;
    // The edges are computed afresh each time. QRect::bottom() and right() are the last pixel
    // inside, hence the + 1: a heading from 0 with a height of 30 has its bottom at 29 and gives
    // 30, then 33 with a gap of 3.
    bas_ligne_ = droite_colonne_ = bas_colonne_ = 0;
    for (const auto& [original, copie] : copies_ligne_)
        if (original) bas_ligne_ = std::max(bas_ligne_, original->geometry().bottom() + 1);
    for (const auto* copies : {&copies_colonne_, &copies_coin_})
        for (const auto& [original, copie] : *copies)
            if (original) {
                droite_colonne_ = std::max(droite_colonne_, original->geometry().right() + 1);
                bas_colonne_ = std::max(bas_colonne_, original->geometry().bottom() + 1);
            }
    const bool actif = !copies_ligne_.empty();
    bas_ligne_ += ecart_v;
    droite_colonne_ += ecart_h;
    const QSize vue = zone_->viewport()->size();
    ligne_->setGeometry(0, 0, vue.width(), bas_ligne_);
    // The strip ends with the last name, so it does not hide what the grid shows below. With names
    // down to 400, a scroll of 300 and a view 250 high, it is 100 high; scrolled past the names,
    // it is 0.
    colonne_->setGeometry(0, 0, droite_colonne_, std::clamp(bas_colonne_ - dy, 0, vue.height()));
    coin_->setGeometry(0, 0, droite_colonne_, bas_ligne_);
    // Originals are placed in the grid's coordinates, while the strips start at the viewport's
    // corner: the shift given here stands for the scrolling.
    const auto poser = [](const Copies& copies, int x, int y) {
        for (const auto& [original, copie] : copies) {
            if (!original) continue;
            copie->setGeometry(original->geometry().translated(x, y));
            suivre(original, copie);
        }
    };
    // Headings follow the horizontal scrolling only, names the vertical only, and the corner
    // neither.
    poser(copies_ligne_, -dx, 0);
    poser(copies_colonne_, 0, -dy);
    poser(copies_coin_, 0, 0);
    bord_ligne_->setGeometry(0, bas_ligne_ - 2, vue.width(), 2);
    // The line appears only once some of the grid has slid under the strip; the same goes for the
    // column's line and dx.
    bord_ligne_->setVisible(dy > 0);
    bord_ligne_->raise();
    bord_colonne_->setGeometry(droite_colonne_ - 2, 0, 2, colonne_->height());
    bord_colonne_->setVisible(dx > 0);
    bord_colonne_->raise();
    // The order matters: the corner is raised last, to cover both the headings and the names that
    // slide beneath it.
    for (auto* widget : {ligne_, colonne_, coin_}) {
        widget->setVisible(actif);
        widget->raise();
    }
}

void EnTetesFiges::montrer(QWidget* champ) {
    // The focus signal comes from the whole application, so fields outside this grid are ignored,
    // as is a grid with nothing frozen.
    if (!champ || copies_ligne_.empty() || !grille_->isAncestorOf(champ)) return;
    const QRect place(champ->mapTo(zone_->viewport(), QPoint(0, 0)), champ->size());
    // Scrolls back by just the hidden part: with the strip ending at 33 and the field's top at 10,
    // the value drops by 23. The scroll bar keeps the result within its range.
    if (place.top() < bas_ligne_)
        zone_->verticalScrollBar()->setValue(zone_->verticalScrollBar()->value() - bas_ligne_ +
                                             place.top());
    if (place.left() < droite_colonne_)
        zone_->horizontalScrollBar()->setValue(zone_->horizontalScrollBar()->value() -
                                               droite_colonne_ + place.left());
}

bool EnTetesFiges::eventFilter(QObject* objet, QEvent* evenement) {
    // The grid laid out again or resized, the view resized: the originals moved. (The scroll
    // area may be going: only the pointers are compared.)
    const auto type = evenement->type();
    // The call to placer is queued so that it runs after the event has been handled, when the
    // grid's cells have their new places.
    if ((objet == grille_ &&
         (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Move)) ||
        (objet == vue_ && type == QEvent::Resize))
        QMetaObject::invokeMethod(this, &EnTetesFiges::placer, Qt::QueuedConnection);
    // The event is only observed: it goes on to its receiver as usual.
    return QObject::eventFilter(objet, evenement);
}

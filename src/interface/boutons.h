#pragma once

#include <QBoxLayout>
#include <QObject>
#include <QPushButton>

#include "interface/textes.h"

// A button of a window's band of commands, added to `bande`: clicked, it runs `action` on
// `cible`. Enter never presses it (no auto-default), so that Enter in a field of the window
// does not export, copy or close by surprise.
template <typename Cible, typename Action>
QPushButton* bouton_de_bande(QBoxLayout* bande, const char* texte, Cible* cible, Action action) {
    auto* bouton = new QPushButton(textes::depuis_utf8(texte));
    bouton->setAutoDefault(false);
    QObject::connect(bouton, &QPushButton::clicked, cible, action);
    bande->addWidget(bouton);
    return bouton;
}

#include "interface/champs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

void Champ::observer(std::function<void()> observateur) {
    observateurs_.push_back(std::move(observateur));
}

Champ::~Champ() {
    // The widget may outlive the field (a rebuild drops the rows first): its signals must no
    // longer reach this field.
    for (const auto& connexion : connexions_) QObject::disconnect(connexion);
}

void Champ::notifier() {
    // By index: a watcher may write this same field again (the block checks do).
    for (std::size_t i = 0; i < observateurs_.size(); ++i) observateurs_[i]();
}

void Champ::garder(QMetaObject::Connection connexion) { connexions_.push_back(connexion); }

void ChampTexte::lier(QLineEdit* widget, const QString& initial) {
    widget_ = widget;
    valeur_ = initial;
    widget->setText(initial);
    // textEdited comes from the user only; the program's writes notify in set().
    garder(QObject::connect(widget, &QLineEdit::textEdited, widget, [this](const QString& texte) {
        valeur_ = texte;
        notifier();
    }));
}

void ChampTexte::set(const QString& texte) {
    valeur_ = texte;
    if (widget_ && widget_->text() != texte) widget_->setText(texte);
    notifier();
}

QLineEdit* ChampTexte::widget() const { return widget_; }

void ChampCoche::lier(QCheckBox* widget, bool initial) {
    widget_ = widget;
    valeur_ = initial;
    widget->setChecked(initial);
    // clicked comes from the user only (setChecked does not emit it).
    garder(QObject::connect(widget, &QCheckBox::clicked, widget, [this](bool coche) {
        valeur_ = coche;
        notifier();
    }));
}

void ChampCoche::set(bool coche) {
    valeur_ = coche;
    if (widget_) widget_->setChecked(coche);
    notifier();
}

QCheckBox* ChampCoche::widget() const { return widget_; }

void ChampChoix::lier(const QList<std::pair<QAbstractButton*, QString>>& boutons,
                      const QString& initial) {
    valeur_ = initial;
    for (const auto& [bouton, valeur] : boutons) {
        boutons_.append({bouton, valeur});
        garder(QObject::connect(bouton, &QAbstractButton::clicked, bouton, [this, valeur] {
            valeur_ = valeur;
            montrer();
            notifier();
        }));
    }
    montrer();
}

void ChampChoix::set(const QString& texte) {
    valeur_ = texte;
    montrer();
    notifier();
}

QAbstractButton* ChampChoix::bouton(const QString& valeur) const {
    for (const auto& [bouton, sa_valeur] : boutons_)
        if (sa_valeur == valeur) return bouton;
    return nullptr;
}

void ChampChoix::montrer() {
    // Radio buttons are exclusive among themselves; unchecking every one needs that lifted.
    for (const auto& [bouton, valeur] : boutons_) {
        if (!bouton) continue;
        const bool exclusif = bouton->autoExclusive();
        bouton->setAutoExclusive(false);
        bouton->setChecked(valeur == valeur_);
        bouton->setAutoExclusive(exclusif);
    }
}

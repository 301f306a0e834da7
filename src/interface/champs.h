#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

// Values bound to a widget of the constraints grid. The widget shows the value; the user's
// edits and the program's writes both go through the value, and its watchers run after every
// write, also when the new value equals the old one (Qt's own change signals stay silent
// then, and the block checks rely on it). A field outlives its widget safely: once the widget
// is gone the field keeps its last value.
class Champ {
  public:
    Champ() = default;
    Champ(const Champ&) = delete;
    Champ& operator=(const Champ&) = delete;

    // Runs `observateur` after every write, for as long as the field lives.
    void observer(std::function<void()> observateur);

  protected:
    ~Champ();
    void notifier();
    void garder(QMetaObject::Connection connexion);

  private:
    std::vector<std::function<void()>> observateurs_;
    std::vector<QMetaObject::Connection> connexions_;
};

// A text as typed in an entry field.
class ChampTexte : public Champ {
  public:
    // Shows `initial` in `widget` (without running watchers) and follows the user's typing.
    void lier(QLineEdit* widget, const QString& initial);
    const QString& texte() const { return valeur_; }
    // The program's write: shows `texte` and runs the watchers.
    void set(const QString& texte);
    QLineEdit* widget() const;

  private:
    QString valeur_;
    QPointer<QLineEdit> widget_;
};

// A check box's state.
class ChampCoche : public Champ {
  public:
    void lier(QCheckBox* widget, bool initial);
    bool coche() const { return valeur_; }
    void set(bool coche);
    QCheckBox* widget() const;

  private:
    bool valeur_ = false;
    QPointer<QCheckBox> widget_;
};

// The value of a group of radio buttons, held as text: it may name no button, and then no
// button is checked.
class ChampChoix : public Champ {
  public:
    // `boutons`: each radio button with the value it stands for.
    void lier(const QList<std::pair<QAbstractButton*, QString>>& boutons, const QString& initial);
    const QString& texte() const { return valeur_; }
    void set(const QString& texte);
    // The button that stands for `valeur`, or nullptr.
    QAbstractButton* bouton(const QString& valeur) const;

  private:
    void montrer();

    QString valeur_;
    QList<std::pair<QPointer<QAbstractButton>, QString>> boutons_;
};

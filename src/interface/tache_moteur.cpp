#include "interface/tache_moteur.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "interface/textes.h"
#include "moteur/erreur.h"

namespace {

// The user's input: while a job runs it goes to the progress dialog only.
bool saisie(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

TacheMoteur::TacheMoteur(QWidget* fenetre)
    : QObject(fenetre), fenetre_(fenetre), minuterie_(new QTimer(this)) {
    minuterie_->setSingleShot(true);
    connect(minuterie_, &QTimer::timeout, this, &TacheMoteur::montrer_dialogue);
}

TacheMoteur::~TacheMoteur() {
    if (!watcher_) return;
    arret_.request_stop();
    watcher_->waitForFinished();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool TacheMoteur::lancer(const QString& libelle, Travail travail, std::function<void()> annulee,
                         std::function<void(const std::exception&)> echec) {
    if (en_cours()) return false;
    libelle_ = libelle;
    arret_ = std::stop_source();
    annulee_ = std::move(annulee);
    echec_ = std::move(echec);
    // The stage reaches the dialog on the GUI thread; the worker never touches a widget.
    const Avancement avancement(arret_.get_token(), [this](const QString& texte) {
        QMetaObject::invokeMethod(
            this,
            [this, texte] {
                libelle_ = texte;
                if (dialogue_) dialogue_->setLabelText(texte);
            },
            Qt::QueuedConnection);
    });
    watcher_ = std::make_unique<QFutureWatcher<Issue>>();
    connect(watcher_.get(), &QFutureWatcherBase::finished, this, &TacheMoteur::finir);
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    watcher_->setFuture(
        QtConcurrent::run([travail = std::move(travail), avancement, ralentir = ralentir] {
            Issue issue;
            try {
                if (ralentir) ralentir(avancement.arret());
                issue.suite = travail(avancement);
            } catch (const moteur::Annulation&) {
                issue.annulee = true;
            } catch (...) {
                issue.erreur = std::current_exception();
            }
            return issue;
        }));
    minuterie_->start(delai_dialogue);
    return true;
}

void TacheMoteur::annuler() {
    if (!en_cours()) return;
    arret_.request_stop();
    montrer_annulation();
}

void TacheMoteur::attendre() {
    if (!en_cours()) return;
    QEventLoop boucle;
    connect(this, &TacheMoteur::terminee, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void TacheMoteur::montrer_annulation() {
    if (!dialogue_) return;
    dialogue_->setLabelText(textes::depuis_utf8("Annulation…"));
    if (auto* bouton = dialogue_->findChild<QPushButton*>()) bouton->setEnabled(false);
}

void TacheMoteur::montrer_dialogue() {
    if (!en_cours() || dialogue_) return;
    auto* dialogue =
        new QProgressDialog(libelle_, QStringLiteral("Annuler"), 0, 0, fenetre_, Qt::Dialog);
    dialogue->setWindowTitle(QStringLiteral("Horalis"));
    dialogue->setWindowModality(Qt::ApplicationModal);
    dialogue->setAutoClose(false);
    dialogue->setAutoReset(false);
    dialogue->setMinimumDuration(0);
    dialogue->setMinimumWidth(360);
    // "Annuler" and the dialog's close button (canceled), Échap (rejected).
    connect(dialogue, &QProgressDialog::canceled, this, &TacheMoteur::annuler);
    connect(dialogue, &QDialog::rejected, this, &TacheMoteur::annuler);
    dialogue_ = dialogue;
    if (arret_.stop_requested()) montrer_annulation();
    dialogue->show();
}

void TacheMoteur::finir() {
    const Issue issue = watcher_->result();
    // A stop asked for after the work's end still cancels: the user saw no result yet.
    const bool annulee = issue.annulee || arret_.stop_requested();
    const auto annulee_fn = std::move(annulee_);
    const auto echec_fn = std::move(echec_);
    watcher_.release()->deleteLater();
    minuterie_->stop();
    delete dialogue_;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (annulee) {
        if (annulee_fn) annulee_fn();
    } else if (issue.erreur) {
        try {
            std::rethrow_exception(issue.erreur);
        } catch (const std::exception& erreur) {
            if (echec_fn) echec_fn(erreur);
        }
    } else if (issue.suite) {
        issue.suite();
    }
    emit terminee();
}

bool TacheMoteur::dans_dialogue(QObject* objet) const {
    // Its widgets, and its own shortcut for Échap.
    for (; objet && dialogue_; objet = objet->parent())
        if (objet == dialogue_) return true;
    return false;
}

bool TacheMoteur::eventFilter(QObject* objet, QEvent* evenement) {
    const QEvent::Type type = evenement->type();
    // Windows stay open until the job ends (the user cancels it first).
    if (type == QEvent::Close && objet->isWidgetType() &&
        static_cast<QWidget*>(objet)->isWindow() && !dans_dialogue(objet)) {
        evenement->ignore();
        return true;
    }
    // Events reach a window first, then its widgets: they are stopped at the widgets, so
    // that the dialog gets its own. Shortcuts go to their actions.
    if (!saisie(type) || dans_dialogue(objet)) return false;
    if (!objet->isWidgetType() && type != QEvent::Shortcut) return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape)
        annuler();
    // Taken as the focused widget's own key, so that no shortcut fires.
    if (type == QEvent::ShortcutOverride) evenement->accept();
    return true;
}

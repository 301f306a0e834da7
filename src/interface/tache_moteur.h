#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QEvent;
class QTimer;
class QWidget;

// What a job sees while it runs on its worker thread.
class Avancement {
  public:
    Avancement(std::stop_token arret, std::function<void(const QString&)> etape)
        : arret_(std::move(arret)), etape_(std::move(etape)) {}

    // Set once the user asks to cancel; the engine's limits carry it.
    const std::stop_token& arret() const { return arret_; }
    // Names the stage under way in the progress dialog ("Recherche des causes…"). Safe from
    // the worker thread: the text reaches the dialog through the window's event loop.
    void etape(const QString& texte) const { etape_(texte); }

  private:
    std::stop_token arret_;
    std::function<void(const QString&)> etape_;
};

// Runs a window's long engine work (a search, an explanation, pins, sorting, a synthesis) on a
// worker thread, so that the window keeps repainting. One job at a time: while it runs, the
// application takes no input (Échap cancels the job), and after about 300 ms a modal dialog
// says what is being done, with "Annuler".
//
// The work runs on its own copies of the inputs and touches no window and no engine state
// shared with the GUI thread. It returns the step that shows its results, run back on the GUI
// thread. A job cancelled (or stopped by the engine with moteur::Annulation) shows nothing:
// its `annulee` step puts the window back exactly as it was before the command.
class TacheMoteur : public QObject {
    Q_OBJECT

  public:
    using Suite = std::function<void()>;
    using Travail = std::function<Suite(const Avancement&)>;

    // `fenetre`: the window whose commands start the jobs; the progress dialog sits above it.
    explicit TacheMoteur(QWidget* fenetre);
    // A job still running is stopped, and waited for.
    ~TacheMoteur() override;

    // Starts `travail` under the label `libelle` ("Recherche des répartitions…"). On an error
    // of the work, `echec` runs with it; on a cancel, `annulee`. False, and nothing starts,
    // while another job of this window runs.
    bool lancer(const QString& libelle, Travail travail, std::function<void()> annulee,
                std::function<void(const std::exception&)> echec);
    bool en_cours() const { return watcher_ != nullptr; }
    // Asks the running job to stop ("Annuler", Échap); its end follows within the engine's
    // next steps.
    void annuler();
    // Runs the event loop until the job, if any, has ended and its results are shown (for
    // tests and screenshots).
    void attendre();

    // The progress dialog while it is shown, or null.
    QProgressDialog* dialogue() const { return dialogue_; }

    // For tests: run on the worker before each job, with its stop token (a deliberately slow
    // job); and the delay before the progress dialog shows.
    std::function<void(const std::stop_token&)> ralentir;
    std::chrono::milliseconds delai_dialogue{300};

  signals:
    // After the job's results, error or cancel have been dealt with.
    void terminee();

  protected:
    // While a job runs: the application's input goes nowhere but to the progress dialog.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    struct Issue {
        Suite suite;
        std::exception_ptr erreur;
        bool annulee = false;
    };

    void montrer_dialogue();
    void montrer_annulation();
    void finir();
    bool dans_dialogue(QObject* objet) const;

    QWidget* fenetre_;
    QString libelle_;
    std::stop_source arret_;
    std::function<void()> annulee_;
    std::function<void(const std::exception&)> echec_;
    std::unique_ptr<QFutureWatcher<Issue>> watcher_;
    QTimer* minuterie_ = nullptr;
    QPointer<QProgressDialog> dialogue_;
};

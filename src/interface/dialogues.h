#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

// Every message box, text-input dialog and file dialog of the windows goes through this
// interface: the program uses the Qt implementation, tests a scripted one that answers
// without a modal loop.
class Dialogues {
  public:
    // One file type of a file dialog: "Fichiers JSON" with "*.json".
    struct TypeFichier {
        QString libelle;
        QString motif;
    };

    // Answer of a question that can also be cancelled.
    enum class Reponse { oui, non, annuler };

    virtual ~Dialogues() = default;

    virtual void information(QWidget* parent, const QString& titre, const QString& texte) = 0;
    virtual void avertissement(QWidget* parent, const QString& titre, const QString& texte) = 0;

    // What an explained warning adds under "Pourquoi ?": the causes, the sentence that
    // introduces the changes (or says there is none), the changes that would help, each a line
    // of text, and a note (empty for none).
    struct Pourquoi {
        QStringList causes;
        QStringList assouplissements;
        QString introduction;
        QString note;
    };
    // The change picked: its index, and whether the search runs again once it is applied.
    struct Choix {
        int rang = 0;
        bool relancer = false;
    };
    // A warning with its "Pourquoi ?" part; the user may pick one of the changes to apply.
    // The chosen change, or nothing. By default, the plain warning.
    virtual std::optional<Choix> avertissement_explique(QWidget* parent, const QString& titre,
                                                        const QString& texte,
                                                        const Pourquoi& pourquoi) {
        (void)pourquoi;
        avertissement(parent, titre, texte);
        return std::nullopt;
    }
    virtual void erreur(QWidget* parent, const QString& titre, const QString& texte) = 0;
    // Yes/no question; true for yes.
    virtual bool question(QWidget* parent, const QString& titre, const QString& texte) = 0;
    // Oui / Non / Annuler question ("Enregistrer les modifications ?").
    virtual Reponse question_annulable(QWidget* parent, const QString& titre,
                                       const QString& texte) = 0;
    // Text input; nothing when cancelled.
    virtual std::optional<QString> saisir_texte(QWidget* parent, const QString& titre,
                                                const QString& invite) = 0;
    // Text input holding `propose` at first, selected, so that typing replaces it ("Proposition
    // A"); nothing when cancelled. By default, the plain text input.
    virtual std::optional<QString> saisir_nom(QWidget* parent, const QString& titre,
                                              const QString& invite, const QString& propose) {
        (void)propose;
        return saisir_texte(parent, titre, invite);
    }
    // One item of a list ("Proposition B" among a document's kept distributions): its index,
    // or nothing when cancelled. By default, the first.
    virtual std::optional<int> choisir_element(QWidget* parent, const QString& titre,
                                               const QString& invite, const QStringList& elements) {
        (void)parent, (void)titre, (void)invite;
        if (elements.isEmpty()) return std::nullopt;
        return 0;
    }
    // File dialogs; nothing when cancelled. `extension` is the default one (".json"). The
    // path returned is the final one: a save dialog has added the extension and asked before
    // replacing that file; an open dialog has completed a name typed without its extension.
    // Both open in `dossier` (the current document's folder; empty: the usual one).
    virtual std::optional<QString> fichier_a_ouvrir(QWidget* parent, const QString& titre,
                                                    const QList<TypeFichier>& types,
                                                    const QString& extension,
                                                    const QString& dossier) = 0;
    virtual std::optional<QString> fichier_a_enregistrer(QWidget* parent, const QString& titre,
                                                         const QList<TypeFichier>& types,
                                                         const QString& extension,
                                                         const QString& nom_propose,
                                                         const QString& dossier) = 0;
    // The print dialog for `imprimante`, which it sets up (printer, pages, copies); true when
    // the user asks to print.
    virtual bool dialogue_impression(QWidget* parent, QPrinter& imprimante) = 0;
};

// The file types offered by every dialog that chooses a preferences document.
QList<Dialogues::TypeFichier> types_fichier_preferences();

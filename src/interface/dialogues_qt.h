/*
 * Declares the implementation of Dialogues that shows real windows and waits for the user. It
 * holds no state of its own: each call creates its dialog, runs it and returns the answer. It also
 * overrides the three methods for which the interface has a simple default, so that the user
 * really gets the choice they offer. The three-button box is built by a separate static function,
 * which allows its buttons to be checked without running it.
 */
#pragma once

#include <memory>

#include "interface/dialogues.h"

class QMessageBox;

// The real dialogs: Qt's message boxes, input dialog, the platform's file dialogs and Qt's
// print dialog.
class DialoguesQt final : public Dialogues {
  public:
    // The Oui / Non / Annuler box that question_annulable runs ("Oui" is the default button).
    static std::unique_ptr<QMessageBox> boite_question_annulable(QWidget* parent,
                                                                 const QString& titre,
                                                                 const QString& texte);

    void information(QWidget* parent, const QString& titre, const QString& texte) override;
    void avertissement(QWidget* parent, const QString& titre, const QString& texte) override;
    // Replaces the default, which shows the plain warning and returns nothing; here a change can
    // really be picked.
    std::optional<Choix> avertissement_explique(QWidget* parent, const QString& titre,
                                                const QString& texte,
                                                const Pourquoi& pourquoi) override;
    void erreur(QWidget* parent, const QString& titre, const QString& texte) override;
    bool question(QWidget* parent, const QString& titre, const QString& texte) override;
    Reponse question_annulable(QWidget* parent, const QString& titre,
                               const QString& texte) override;
    // An empty optional means cancelled; a confirmed empty text is returned as an empty string.
    std::optional<QString> saisir_texte(QWidget* parent, const QString& titre,
                                        const QString& invite) override;
    std::optional<QString> saisir_nom(QWidget* parent, const QString& titre, const QString& invite,
                                      const QString& propose) override;
    // The index refers to `elements`, and is looked up from the chosen text: identical texts give
    // the first one's index.
    std::optional<int> choisir_element(QWidget* parent, const QString& titre, const QString& invite,
                                       const QStringList& elements) override;
    std::optional<QString> fichier_a_ouvrir(QWidget* parent, const QString& titre,
                                            const QList<TypeFichier>& types,
                                            const QString& extension,
                                            const QString& dossier) override;
    // Asks about replacing a file only once the final path is known, and shows the dialog again
    // after a refusal.
    std::optional<QString> fichier_a_enregistrer(QWidget* parent, const QString& titre,
                                                 const QList<TypeFichier>& types,
                                                 const QString& extension,
                                                 const QString& nom_propose,
                                                 const QString& dossier) override;
    bool dialogue_impression(QWidget* parent, QPrinter& imprimante) override;
};

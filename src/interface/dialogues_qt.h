#pragma once

#include "interface/dialogues.h"

// The real dialogs: Qt's message boxes, input dialog, the platform's file dialogs and Qt's
// print dialog.
class DialoguesQt final : public Dialogues {
  public:
    void information(QWidget* parent, const QString& titre, const QString& texte) override;
    void avertissement(QWidget* parent, const QString& titre, const QString& texte) override;
    void erreur(QWidget* parent, const QString& titre, const QString& texte) override;
    bool question(QWidget* parent, const QString& titre, const QString& texte) override;
    std::optional<QString> saisir_texte(QWidget* parent, const QString& titre,
                                        const QString& invite) override;
    std::optional<QString> fichier_a_ouvrir(QWidget* parent, const QString& titre,
                                            const QList<TypeFichier>& types,
                                            const QString& extension) override;
    std::optional<QString> fichier_a_enregistrer(QWidget* parent, const QString& titre,
                                                 const QList<TypeFichier>& types,
                                                 const QString& extension,
                                                 const QString& nom_propose) override;
    bool dialogue_impression(QWidget* parent, QPrinter& imprimante) override;
};

#pragma once

#include "interface/dialogues.h"

// The real dialogs: Qt's message boxes, input dialog and the platform's file dialogs.
class DialoguesQt final : public Dialogues {
  public:
    void information(QWidget* parent, const QString& titre, const QString& texte) override;
    void avertissement(QWidget* parent, const QString& titre, const QString& texte) override;
    std::optional<int> avertissement_explique(QWidget* parent, const QString& titre,
                                              const QString& texte,
                                              const Pourquoi& pourquoi) override;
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
};

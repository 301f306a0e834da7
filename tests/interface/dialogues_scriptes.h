#pragma once

#include <deque>
#include <optional>

#include <QPrinter>
#include <QString>
#include <QStringList>

#include "interface/dialogues.h"

// Dialogs answered by the test: every call is recorded, and questions, text inputs and file
// dialogs take the next scripted answer (no, cancelled, cancelled when none is left; "Non" for
// the Oui / Non / Annuler questions).
class DialoguesScriptes final : public Dialogues {
  public:
    struct Appel {
        QString genre;  // "information", "avertissement", "erreur", "question",
                        // "question annulable", "saisie", "choix", "ouvrir", "enregistrer",
                        // "imprimer"
        QString titre;
        QString texte;
        QList<TypeFichier> types;
        QString extension;
        QString nom_propose;
        QString dossier = {};
    };

    std::deque<bool> reponses;
    std::deque<Reponse> reponses_annulables;
    std::deque<std::optional<QString>> saisies;
    std::deque<std::optional<QString>> fichiers;
    // Answers of the list choices: an index, or nothing to cancel (the first when none is
    // left). The items offered are recorded in `elements_offerts`.
    std::deque<std::optional<int>> elements_choisis;
    QList<QStringList> elements_offerts;
    // Answers of the print dialog: a path prints to that PDF file, nothing cancels.
    std::deque<std::optional<QString>> impressions;
    // The printer's page layout as the window set it up before the dialog.
    QPageLayout mise_en_page_imprimante;
    // The change picked in an explained warning (nothing: none picked, when none is left).
    std::deque<std::optional<Choix>> assouplissements_choisis;
    QList<Appel> appels;
    // The "Pourquoi ?" part of each explained warning (recorded as an "avertissement" call).
    QList<Pourquoi> pourquois;

    const Appel& dernier() const { return appels.back(); }
    // The genre and text of every call, for compact checks.
    QStringList resume() const {
        QStringList lignes;
        for (const auto& appel : appels)
            lignes << appel.genre + ": " + appel.titre + " | " + appel.texte;
        return lignes;
    }

    void information(QWidget*, const QString& titre, const QString& texte) override {
        appels.append({"information", titre, texte, {}, {}, {}});
    }
    void avertissement(QWidget*, const QString& titre, const QString& texte) override {
        appels.append({"avertissement", titre, texte, {}, {}, {}});
    }
    std::optional<Choix> avertissement_explique(QWidget*, const QString& titre,
                                                const QString& texte,
                                                const Pourquoi& pourquoi) override {
        appels.append({"avertissement", titre, texte, {}, {}, {}});
        pourquois.append(pourquoi);
        return prendre(assouplissements_choisis, std::optional<Choix>());
    }
    void erreur(QWidget*, const QString& titre, const QString& texte) override {
        appels.append({"erreur", titre, texte, {}, {}, {}});
    }
    bool question(QWidget*, const QString& titre, const QString& texte) override {
        appels.append({"question", titre, texte, {}, {}, {}});
        return prendre(reponses, false);
    }
    Reponse question_annulable(QWidget*, const QString& titre, const QString& texte) override {
        appels.append({"question annulable", titre, texte, {}, {}, {}});
        return prendre(reponses_annulables, Reponse::non);
    }
    std::optional<QString> saisir_texte(QWidget*, const QString& titre,
                                        const QString& invite) override {
        appels.append({"saisie", titre, invite, {}, {}, {}});
        return prendre(saisies, std::optional<QString>());
    }
    // Recorded as a "saisie" with the proposed text as `nom_propose`.
    std::optional<QString> saisir_nom(QWidget*, const QString& titre, const QString& invite,
                                      const QString& propose) override {
        appels.append({"saisie", titre, invite, {}, {}, propose});
        return prendre(saisies, std::optional<QString>());
    }
    // Recorded as a "choix" with the items joined by " | " as its text.
    std::optional<int> choisir_element(QWidget*, const QString& titre, const QString& invite,
                                       const QStringList& elements) override {
        appels.append({"choix", titre, invite, {}, {}, elements.join(" | ")});
        elements_offerts.append(elements);
        return prendre(elements_choisis, std::optional<int>(0));
    }
    std::optional<QString> fichier_a_ouvrir(QWidget*, const QString& titre,
                                            const QList<TypeFichier>& types,
                                            const QString& extension,
                                            const QString& dossier) override {
        appels.append({"ouvrir", titre, {}, types, extension, {}, dossier});
        return prendre(fichiers, std::optional<QString>());
    }
    std::optional<QString> fichier_a_enregistrer(QWidget*, const QString& titre,
                                                 const QList<TypeFichier>& types,
                                                 const QString& extension,
                                                 const QString& nom_propose,
                                                 const QString& dossier) override {
        appels.append({"enregistrer", titre, {}, types, extension, nom_propose, dossier});
        return prendre(fichiers, std::optional<QString>());
    }

    bool dialogue_impression(QWidget*, QPrinter& imprimante) override {
        appels.append({"imprimer", imprimante.docName(), {}, {}, {}, {}});
        mise_en_page_imprimante = imprimante.pageLayout();
        const auto reponse = prendre(impressions, std::optional<QString>());
        if (!reponse) return false;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(*reponse);
        return true;
    }

  private:
    template <typename T>
    static T prendre(std::deque<T>& file, T defaut) {
        if (file.empty()) return defaut;
        T valeur = file.front();
        file.pop_front();
        return valeur;
    }
};

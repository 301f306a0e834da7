#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "dialogues_scriptes.h"
#include "document/preferences.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/ouverture_fenetres.h"
#include "outils.h"
#include "support/fichiers.h"

// Constraints windows opened from a main window that started on a document of the test.
class TestContraintes : public TestFenetre {
  protected:
    using Valeur = moteur::Valeur;

    // A document with the given levels (the built-in ones by default) and teachers; each
    // teacher's entry is the given object.
    static Valeur document(const std::vector<std::pair<std::string, Valeur>>& enseignants,
                           Valeur niveaux = document::document_defaut()["niveaux"]) {
        Valeur doc = Valeur::object();
        doc["enseignants"] = Valeur::object();
        doc["enseignants_liste"] = Valeur::array();
        for (const auto& [nom, entree] : enseignants) {
            doc["enseignants"][nom] = entree;
            doc["enseignants_liste"].push_back(nom);
        }
        doc["niveaux"] = std::move(niveaux);
        return doc;
    }

    // `n` teachers T1..Tn at the given HP and HSA.
    static Valeur enseignants_a(int n, const char* hp, const char* hsa) {
        std::vector<std::pair<std::string, Valeur>> liste;
        for (int i = 1; i <= n; ++i)
            liste.emplace_back("T" + std::to_string(i), Valeur{{"hp", hp}, {"hsa", hsa}});
        return document(liste);
    }

    // Starts the main window on `doc` (written as preferences.json) and opens one constraints
    // window from it.
    FenetreContraintes* ouvrir(const Valeur& doc) {
        return ouvrir_texte(document::texte_document(doc));
    }
    FenetreContraintes* ouvrir_texte(const std::string& texte) {
        chemin = ecrire("preferences.json", texte);
        principale = std::make_unique<FenetrePrincipale>(
            dialogues, std::vector<std::filesystem::path>{chemin});
        return ouvrir_encore();
    }
    FenetreContraintes* ouvrir_encore() {
        auto* fenetre = ouverture_fenetres::ouvrir_contraintes(*principale);
        QApplication::processEvents();
        return fenetre;
    }

    static LigneSaisie& ligne(FenetreContraintes* fenetre, const std::string& nom) {
        LigneSaisie* trouvee = fenetre->ligne_de(nom);
        if (!trouvee) throw std::runtime_error("pas de ligne pour " + nom);
        return *trouvee;
    }

    // A level's "max" field and "Fixe" box in a teacher's row.
    static ChampTexte& max_de(FenetreContraintes* fenetre, const char* enseignant,
                              const char* niveau) {
        return (*ligne(fenetre, enseignant).niveaux.chercher(niveau))->max;
    }
    static ChampCoche& fixe_de(FenetreContraintes* fenetre, const char* enseignant,
                               const char* niveau) {
        return (*ligne(fenetre, enseignant).niveaux.chercher(niveau))->fixe;
    }

    // Replaces the field's text the way a user does: select all, erase, one key per character
    // (keyClicks cannot send non-ASCII characters).
    static void taper(QLineEdit* champ, const QString& texte) {
        champ->selectAll();
        if (!champ->text().isEmpty()) QTest::keyClick(champ, Qt::Key_Backspace);
        for (const QChar c : texte) {
            if (c.unicode() < 128)
                QTest::keyClick(champ, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // Texts of the labels inside `parent`, in creation order.
    static QStringList textes_labels(QWidget* parent) {
        QStringList textes;
        for (auto* label : parent->findChildren<QLabel*>()) textes << label->text();
        return textes;
    }

    static QString u(const char* texte) { return QString::fromUtf8(texte); }

    // The delivered document's text.
    static std::string document_livre() {
        return support::lire_fichier(donnees("../../data/preferences_defaut.json"));
    }

    static std::string lire(const std::filesystem::path& fichier) {
        return support::lire_fichier(fichier);
    }

    // The button of `fenetre` that carries `texte`, or nullptr.
    static QPushButton* bouton_de(QWidget* fenetre, const char* texte) {
        for (auto* b : fenetre->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texte)) return b;
        return nullptr;
    }

    static void cliquer(QWidget* fenetre, const char* texte) {
        QPushButton* b = bouton_de(fenetre, texte);
        if (!b) throw std::runtime_error(std::string("pas de bouton ") + texte);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Runs the deletions that closing windows and dialogs asked for.
    static void supprimer_fenetres_fermees() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DialoguesScriptes dialogues;
    std::filesystem::path chemin;
    std::unique_ptr<FenetrePrincipale> principale;
};

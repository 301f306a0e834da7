// The real file dialogs, driven on the offscreen platform (Qt's own dialog): the replace
// question concerns the name with its extension, and an opened name gets its extension.

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "interface/dialogues_qt.h"
#include "outils.h"

namespace {

class DialoguesReels : public TestFenetre {
  protected:
    // Runs `action` on the modal dialog that opens next (it must close it); a dialog of
    // another kind is closed, so that a failing test never hangs.
    template <typename Dialogue>
    static void ensuite(std::function<void(Dialogue*)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialogue = qobject_cast<Dialogue*>(modal))
                action(dialogue);
            else if (modal) {
                ADD_FAILURE() << "dialogue inattendu : " << modal->metaObject()->className();
                modal->close();
            }
        });
    }

    // Types `nom` in the file dialog and accepts it.
    static void choisir(QFileDialog* dialogue, const QString& nom) {
        dialogue->selectFile(nom);
        // As the dialog's button does (QFileDialog's own accept() is protected).
        static_cast<QDialog*>(dialogue)->accept();
    }

    static void repondre(QMessageBox* boite, QMessageBox::StandardButton bouton) {
        boite->button(bouton)->click();
    }

    QString chemin(const char* nom) const {
        return QString::fromStdString((dossier / nom).string());
    }

    DialoguesQt dialogues;
    QWidget parent;
};

}  // namespace

TEST_F(DialoguesReels, EnregistrerDemandeAvantDeRemplacerLeNomFinal) {
    ecrire("rapport.txt", "ancien");
    ecrire("rapport", "sans extension");

    // "rapport": the question names rapport.txt; "Non" opens the dialog again.
    QString question;
    ensuite<QFileDialog>([&](QFileDialog* d) {
        ensuite<QMessageBox>([&](QMessageBox* boite) {
            question = boite->text();
            ensuite<QFileDialog>([&](QFileDialog* d2) {
                // Then "autre": nothing there, no question.
                choisir(d2, chemin("autre"));
            });
            repondre(boite, QMessageBox::No);
        });
        choisir(d, chemin("rapport"));
    });
    auto choix = dialogues.fichier_a_enregistrer(
        &parent, "Exporter en TXT", {{"Fichiers texte", "*.txt"}}, ".txt", QString(), QString());
    EXPECT_EQ(question, QString::fromUtf8("rapport.txt existe déjà.\nVoulez-vous le remplacer ?"));
    EXPECT_EQ(choix, chemin("autre.txt"));

    // "Oui" replaces it; a cancelled dialog gives nothing.
    ensuite<QFileDialog>([&](QFileDialog* d) {
        ensuite<QMessageBox>([&](QMessageBox* boite) { repondre(boite, QMessageBox::Yes); });
        choisir(d, chemin("rapport"));
    });
    choix = dialogues.fichier_a_enregistrer(
        &parent, "Exporter en TXT", {{"Fichiers texte", "*.txt"}}, ".txt", QString(), QString());
    EXPECT_EQ(choix, chemin("rapport.txt"));
    ensuite<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(dialogues
                     .fichier_a_enregistrer(&parent, "Exporter en TXT",
                                            {{"Fichiers texte", "*.txt"}}, ".txt", QString(),
                                            QString())
                     .has_value());
}

TEST_F(DialoguesReels, OuvrirCompleteLExtension) {
    ecrire("prefs.json", "{}");
    ensuite<QFileDialog>([&](QFileDialog* d) { choisir(d, chemin("prefs")); });
    EXPECT_EQ(dialogues.fichier_a_ouvrir(&parent, "Ouvrir", types_fichier_preferences(), ".json",
                                         QString()),
              chemin("prefs.json"));
}

TEST_F(DialoguesReels, LaQuestionAvecAnnuler) {
    const auto boite = DialoguesQt::boite_question_annulable(&parent, "Confirmation",
                                                             "Enregistrer les modifications ?");
    QStringList boutons;
    for (auto* bouton : boite->buttons()) boutons << bouton->text();
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{"Annuler", "Non", "Oui"}));
    EXPECT_EQ(boite->defaultButton(), boite->button(QMessageBox::Yes));

    const struct {
        QMessageBox::StandardButton bouton;
        Dialogues::Reponse reponse;
    } cas[] = {{QMessageBox::Yes, Dialogues::Reponse::oui},
               {QMessageBox::No, Dialogues::Reponse::non},
               {QMessageBox::Cancel, Dialogues::Reponse::annuler}};
    for (const auto& c : cas) {
        ensuite<QMessageBox>([&](QMessageBox* b) { repondre(b, c.bouton); });
        EXPECT_EQ(dialogues.question_annulable(&parent, "Confirmation", "Enregistrer ?"),
                  c.reponse);
    }
    // Échap cancels.
    ensuite<QMessageBox>([](QMessageBox* b) { b->reject(); });
    EXPECT_EQ(dialogues.question_annulable(&parent, "Confirmation", "Enregistrer ?"),
              Dialogues::Reponse::annuler);
}

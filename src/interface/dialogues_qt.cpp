/*
 * Answers the program's questions with modal Qt dialogs, each call blocking until the user has
 * replied. Cancelling comes back as an empty optional, or as Reponse::annuler for the three-button
 * question, so callers can tell it from a real answer. The two file dialogs share the helpers
 * below: filtre builds the type list, choisir runs the dialog, and fichier_present lets
 * choix_fichier test the disk. Paths go through std::filesystem::path for that step and return to
 * the caller as QString.
 */
#include "interface/dialogues_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "interface/choix_fichier.h"
#include "interface/textes.h"

#include "interface/dialogue_pourquoi.h"

namespace {

// Qt expects one string with the types separated by two semicolons: the preferences types give
// "Fichiers JSON (*.json);;Tous les fichiers (*.*)".
QString filtre(const QList<Dialogues::TypeFichier>& types) {
    QStringList filtres;
    for (const auto& type : types) filtres << type.libelle + " (" + type.motif + ")";
    return filtres.join(QStringLiteral(";;"));
}

// A file, not a folder, stands at the path (through a symbolic link too).
bool fichier_present(const std::filesystem::path& chemin) {
    const QFileInfo info(textes::depuis_chemin(chemin));
    // exists() follows links, so a link whose target is gone counts as absent.
    return info.exists() && !info.isDir();
}

// The first file chosen in a dialog that was accepted, or nothing.
std::optional<std::filesystem::path> choisir(QFileDialog& dialogue) {
    if (dialogue.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList choisis = dialogue.selectedFiles();
    // Tested before first(), which must not be called on an empty list.
    if (choisis.isEmpty() || choisis.first().isEmpty()) return std::nullopt;
    return textes::chemin_depuis(choisis.first());
}

}  // namespace

void DialoguesQt::information(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::information(parent, titre, texte);
}

void DialoguesQt::avertissement(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::warning(parent, titre, texte);
}

std::optional<Dialogues::Choix> DialoguesQt::avertissement_explique(QWidget* parent,
                                                                    const QString& titre,
                                                                    const QString& texte,
                                                                    const Pourquoi& pourquoi) {
    // The result of exec() is not needed: choix() holds a value only if a change was applied, and
    // is empty however else the dialog was closed.
    DialoguePourquoi dialogue(parent, titre, texte, pourquoi);
    dialogue.exec();
    return dialogue.choix();
}

void DialoguesQt::erreur(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::critical(parent, titre, texte);
}

bool DialoguesQt::question(QWidget* parent, const QString& titre, const QString& texte) {
    // Any result other than Yes counts as a no.
    return QMessageBox::question(parent, titre, texte, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// Builds the box without running it, so that its buttons can be examined without a modal loop. The
// caller owns it through the unique_ptr; deleting it also takes it off its parent's list of
// children, so the parent does not delete it again.
std::unique_ptr<QMessageBox> DialoguesQt::boite_question_annulable(QWidget* parent,
                                                                   const QString& titre,
                                                                   const QString& texte) {
    auto boite = std::make_unique<QMessageBox>(
        QMessageBox::Question, titre, texte,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // In French whether or not Qt's translation is installed.
    boite->button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    boite->button(QMessageBox::No)->setText(QStringLiteral("Non"));
    boite->button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
    boite->setDefaultButton(QMessageBox::Yes);
    // Escape and the close button then count as Cancel, which question_annulable turns into
    // Reponse::annuler rather than a refusal.
    boite->setEscapeButton(QMessageBox::Cancel);
    return boite;
}

Dialogues::Reponse DialoguesQt::question_annulable(QWidget* parent, const QString& titre,
                                                   const QString& texte) {
    const auto boite = boite_question_annulable(parent, titre, texte);
    // exec() returns the value of the standard button pressed; the changed captions have no effect
    // on it.
    switch (boite->exec()) {
        case QMessageBox::Yes:
            return Reponse::oui;
        case QMessageBox::No:
            return Reponse::non;
        default:  // Annuler, Échap and the box's close button
            return Reponse::annuler;
    }
}

std::optional<QString> DialoguesQt::saisir_texte(QWidget* parent, const QString& titre,
                                                 const QString& invite) {
    bool accepte = false;
    const QString texte =
        QInputDialog::getText(parent, titre, invite, QLineEdit::Normal, QString(), &accepte);
    // The flag, not the text, tells a cancelled dialog from an empty text that was confirmed: the
    // latter is returned as an empty string.
    if (!accepte) return std::nullopt;
    return texte;
}

std::optional<QString> DialoguesQt::saisir_nom(QWidget* parent, const QString& titre,
                                               const QString& invite, const QString& propose) {
    bool accepte = false;
    // Differs from saisir_texte only by the initial text; here too an empty text can be confirmed
    // and is returned as such.
    const QString texte =
        QInputDialog::getText(parent, titre, invite, QLineEdit::Normal, propose, &accepte);
    if (!accepte) return std::nullopt;
    return texte;
}

std::optional<int> DialoguesQt::choisir_element(QWidget* parent, const QString& titre,
                                                const QString& invite,
                                                const QStringList& elements) {
    bool accepte = false;
    // The list starts on its first item and is not editable, so the text returned is one of the
    // elements.
    const QString choisi =
        QInputDialog::getItem(parent, titre, invite, elements, 0, false, &accepte);
    if (!accepte) return std::nullopt;
    // Qt gives back the text, not its position, which is looked up here. Two identical elements
    // would both give the index of the first, so the texts must differ for the index to be exact.
    const int rang = static_cast<int>(elements.indexOf(choisi));
    if (rang < 0) return std::nullopt;
    return rang;
}

std::optional<QString> DialoguesQt::fichier_a_ouvrir(QWidget* parent, const QString& titre,
                                                     const QList<TypeFichier>& types,
                                                     const QString& extension,
                                                     const QString& dossier) {
    QFileDialog dialogue(parent, titre, dossier, filtre(types));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is accepted, so that one typed without its extension can be completed.
    dialogue.setFileMode(QFileDialog::AnyFile);
    const auto tape = choisir(dialogue);
    if (!tape) return std::nullopt;
    // The name typed, the default extension and the disk test go to pour_ouvrir, which decides the
    // final path; the dialog itself does not require the file to exist.
    return textes::depuis_chemin(
        choix_fichier::pour_ouvrir(*tape, textes::vers_utf8(extension), fichier_present));
}

std::optional<QString> DialoguesQt::fichier_a_enregistrer(QWidget* parent, const QString& titre,
                                                          const QList<TypeFichier>& types,
                                                          const QString& extension,
                                                          const QString& nom_propose,
                                                          const QString& dossier) {
    // Given a path, the dialog opens in its folder with its name proposed.
    QString depart = nom_propose;
    // With a folder and a name, the start is the joined path: "/docs" and "a.json" give
    // "/docs/a.json". With a folder alone it is the folder, and without a folder it is the bare
    // name, possibly empty.
    if (!dossier.isEmpty())
        depart = nom_propose.isEmpty() ? dossier : QDir(dossier).filePath(nom_propose);
    QFileDialog dialogue(parent, titre, depart, filtre(types));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // The dialog's own question would concern the name as typed, before its extension is
    // added: the question below concerns the file that will really be written.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    // Left in three ways: the dialog is cancelled, the final path needs no question, or the
    // replacement is confirmed. A refusal goes round again with the same dialog object, which
    // keeps its settings.
    while (true) {
        const auto tape = choisir(dialogue);
        if (!tape) return std::nullopt;
        const auto choix =
            choix_fichier::pour_enregistrer(*tape, textes::vers_utf8(extension), fichier_present);
        const QString chemin = textes::depuis_chemin(choix.chemin);
        // From here on only the completed path is used, so the question, the value returned and
        // the name shown again all concern the same file.
        if (!choix.demander_remplacement) return chemin;
        const QString texte = textes::depuis_utf8("%1 existe déjà.\nVoulez-vous le remplacer ?")
                                  .arg(QFileInfo(chemin).fileName());
        // "No" is the default button: pressing Enter at once does not replace the file.
        if (QMessageBox::question(parent, QStringLiteral("Confirmation"), texte,
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes)
            return chemin;
        // Not replaced: the dialog opens again on the name, for another choice.
        dialogue.selectFile(chemin);
    }
}

bool DialoguesQt::dialogue_impression(QWidget* parent, QPrinter& imprimante) {
    // The dialog works on the caller's printer object and leaves the settings in it; printing
    // itself is up to the caller when this returns true.
    QPrintDialog dialogue(&imprimante, parent);
    return dialogue.exec() == QDialog::Accepted;
}

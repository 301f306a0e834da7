#include "interface/dialogues_qt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "interface/dialogue_pourquoi.h"

namespace {

QString filtre(const QList<Dialogues::TypeFichier>& types) {
    QStringList filtres;
    for (const auto& type : types) filtres << type.libelle + " (" + type.motif + ")";
    return filtres.join(QStringLiteral(";;"));
}

// A name typed without an extension gets the dialog's default one, as the user expects.
QString avec_extension(const QString& chemin, const QString& extension) {
    if (chemin.isEmpty() || extension.isEmpty() || !QFileInfo(chemin).suffix().isEmpty())
        return chemin;
    return chemin + extension;
}

}  // namespace

void DialoguesQt::information(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::information(parent, titre, texte);
}

void DialoguesQt::avertissement(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::warning(parent, titre, texte);
}

std::optional<int> DialoguesQt::avertissement_explique(QWidget* parent, const QString& titre,
                                                       const QString& texte,
                                                       const Pourquoi& pourquoi) {
    DialoguePourquoi dialogue(parent, titre, texte, pourquoi);
    dialogue.exec();
    return dialogue.choix();
}

void DialoguesQt::erreur(QWidget* parent, const QString& titre, const QString& texte) {
    QMessageBox::critical(parent, titre, texte);
}

bool DialoguesQt::question(QWidget* parent, const QString& titre, const QString& texte) {
    return QMessageBox::question(parent, titre, texte, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> DialoguesQt::saisir_texte(QWidget* parent, const QString& titre,
                                                 const QString& invite) {
    bool accepte = false;
    const QString texte =
        QInputDialog::getText(parent, titre, invite, QLineEdit::Normal, QString(), &accepte);
    if (!accepte) return std::nullopt;
    return texte;
}

std::optional<QString> DialoguesQt::fichier_a_ouvrir(QWidget* parent, const QString& titre,
                                                     const QList<TypeFichier>& types,
                                                     const QString& /*extension*/) {
    const QString chemin = QFileDialog::getOpenFileName(parent, titre, QString(), filtre(types));
    if (chemin.isEmpty()) return std::nullopt;
    return chemin;
}

std::optional<QString> DialoguesQt::fichier_a_enregistrer(QWidget* parent, const QString& titre,
                                                          const QList<TypeFichier>& types,
                                                          const QString& extension,
                                                          const QString& nom_propose) {
    const QString chemin = QFileDialog::getSaveFileName(parent, titre, nom_propose, filtre(types));
    if (chemin.isEmpty()) return std::nullopt;
    return avec_extension(chemin, extension);
}

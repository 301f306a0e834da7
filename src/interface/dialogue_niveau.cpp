/*
 * Two modal forms, one to add a level and one to change an existing level, both laid out by
 * disposer(). Their valider() methods pass the fields to the engine as raw text, together with the
 * dialog's level records, and the engine does the reading and checking. If it throws
 * moteur::Erreur, the message is shown and the form stays open with what was typed. Otherwise the
 * result is stored and the dialog is accepted, in that order, so an accepted dialog holds a
 * result.
 */
#include "interface/dialogue_niveau.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "interface/dialogues.h"
#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

using textes::depuis_utf8;
using textes::vers_utf8;

namespace {

// The field has no parent yet; it gets one when disposer() puts it in the dialog's layout.
QLineEdit* entree(int caracteres, const QString& initial = QString()) {
    auto* champ = new QLineEdit(initial);
    style::largeur_en_caracteres(champ, caracteres);
    return champ;
}

// The common frame of both dialogs: the heading, the lines of labels and widgets, then the
// validation button above "❌ Annuler". Returns both buttons.
std::pair<QPushButton*, QPushButton*> disposer(
    QDialog* dialogue, const char* titre, const QList<std::pair<const char*, QWidget*>>& lignes,
    const char* texte_valider, int largeur, int hauteur) {
    dialogue->setWindowTitle(depuis_utf8(titre));
    dialogue->resize(largeur, hauteur);
    // The constraints window takes no input while the dialog is open.
    dialogue->setWindowModality(Qt::ApplicationModal);

    auto* colonne = new QVBoxLayout(dialogue);
    colonne->setContentsMargins(10, 0, 10, 0);
    // With no spacing of its own, the column has just the gaps added by hand, and neighbouring
    // ones add up: 10 + 5 puts 15 pixels between the two buttons.
    colonne->setSpacing(0);

    auto* entete = new QLabel(depuis_utf8(titre));
    entete->setFont(style::police(12, true));
    colonne->addSpacing(10);
    colonne->addWidget(entete, 0, Qt::AlignHCenter);
    colonne->addSpacing(10);

    auto* grille = new QGridLayout;
    grille->setContentsMargins(5, 5, 5, 5);
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(10);
    int rang = 0;
    for (const auto& [libelle, widget] : lignes) {
        grille->addWidget(new QLabel(depuis_utf8(libelle)), rang, 0, Qt::AlignLeft);
        grille->addWidget(widget, rang, 1, Qt::AlignLeft);
        ++rang;
    }
    // The block keeps its natural width, centred like the heading and the buttons.
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(grille);
    centre->addStretch(1);
    colonne->addSpacing(10);
    // The grid was attached to no widget until now; this is where its labels and fields become
    // children of the dialog.
    colonne->addLayout(centre);
    colonne->addSpacing(10);

    auto* valider = new QPushButton(depuis_utf8(texte_valider));
    auto* annuler = new QPushButton(depuis_utf8("❌ Annuler"));
    colonne->addSpacing(10);
    colonne->addWidget(valider, 0, Qt::AlignHCenter);
    colonne->addSpacing(10);
    colonne->addSpacing(5);
    colonne->addWidget(annuler, 0, Qt::AlignHCenter);
    colonne->addSpacing(5);
    colonne->addStretch(1);
    // Enter in a field validates, with the checks (the default button runs them; the dialog
    // never closes on Enter without them).
    valider->setDefault(true);
    // Push buttons in a dialog are autoDefault, and one that has the focus takes over as the
    // default button. With this off, validation keeps that role.
    annuler->setAutoDefault(false);
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    // Cancelling is already connected; the validation button is not, because its checks differ
    // between the two dialogs. The caller connects it.
    return {valider, annuler};
}

}  // namespace

DialogueAjoutNiveau::DialogueAjoutNiveau(QWidget* parent, Dialogues& dialogues,
                                         std::vector<moteur::FicheNiveau> niveaux)
    : QDialog(parent), dialogues_(dialogues), niveaux_(std::move(niveaux)) {
    // The fields must exist before disposer() is called, since its list takes copies of these
    // pointers.
    champ_nom = entree(15);
    champ_heures = entree(10, QStringLiteral("4.0"));
    champ_groupes = entree(10, QStringLiteral("0"));
    std::tie(bouton_ajouter, bouton_annuler) = disposer(
        this, "Ajouter un niveau",
        {{"Nom du niveau :", champ_nom}, {"Heures :", champ_heures}, {"Groupes :", champ_groupes}},
        "✅ Ajouter", 400, 250);
    connect(bouton_ajouter, &QPushButton::clicked, this, &DialogueAjoutNiveau::valider);
}

void DialogueAjoutNiveau::valider() {
    // The fourth text, the maximum per teacher, stays empty: this form has no field for it.
    const moteur::SaisieNiveau saisie{vers_utf8(champ_nom->text()),
                                      vers_utf8(champ_heures->text()),
                                      vers_utf8(champ_groupes->text()),
                                      {}};
    try {
        niveau_ = moteur::nouveau_niveau(saisie, niveaux_);
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(this, QStringLiteral("Erreur"), depuis_utf8(erreur.what()));
        // Returning before accept() keeps the form open for a correction.
        return;
    }
    accept();
}

DialogueModificationNiveau::DialogueModificationNiveau(QWidget* parent, Dialogues& dialogues,
                                                       const std::vector<std::string>& noms,
                                                       std::vector<moteur::FicheNiveau> niveaux)
    : QDialog(parent), dialogues_(dialogues), niveaux_(std::move(niveaux)) {
    combo_niveau = new QComboBox;
    style::largeur_en_caracteres(combo_niveau, 12);
    for (const auto& nom : noms) combo_niveau->addItem(depuis_utf8(nom));
    champ_nom = entree(15);
    champ_heures = entree(10);
    champ_groupes = entree(10);
    champ_max = entree(10);
    std::tie(bouton_enregistrer, bouton_annuler) = disposer(this, "Modifier un niveau",
                                                            {{"Niveau à modifier :", combo_niveau},
                                                             {"Nouveau nom :", champ_nom},
                                                             {"Nouvelles heures :", champ_heures},
                                                             {"Groupes :", champ_groupes},
                                                             {"Max par enseignant :", champ_max}},
                                                            "✅ Enregistrer", 400, 350);
    connect(bouton_enregistrer, &QPushButton::clicked, this, &DialogueModificationNiveau::valider);
    if (combo_niveau->count() > 0) combo_niveau->setCurrentIndex(0);
    // Explicit first load, as the signal is not connected yet. With no level to offer, it leaves
    // the fields blank.
    charger_niveau();
    // Connected last: adding the first name already changes the current index, at a moment when
    // the fields to fill have not been created.
    connect(combo_niveau, &QComboBox::currentIndexChanged, this,
            &DialogueModificationNiveau::charger_niveau);
}

void DialogueModificationNiveau::charger_niveau() {
    // An empty list has index -1.
    if (combo_niveau->currentIndex() < 0) return;
    const std::string nom = vers_utf8(combo_niveau->currentText());
    for (const auto& niveau : niveaux_) {
        // This local hides the `textes` namespace inside the loop; depuis_utf8 stays reachable
        // through the using declaration at the top.
        const moteur::SaisieNiveau textes = moteur::textes_niveau(niveau);
        // Matched by name, as the drop-down holds names and not records: the first match wins, and
        // with no match the fields keep their former texts.
        if (textes.nom != nom) continue;
        // These pointers lead into the local `textes`, so the table is of use only within this
        // turn of the loop.
        const std::pair<QLineEdit*, const std::string*> champs[] = {
            {champ_nom, &textes.nom},
            {champ_heures, &textes.heures},
            {champ_groupes, &textes.groupes},
            {champ_max, &textes.max_par_enseignant},
        };
        for (const auto& [champ, texte] : champs) {
            champ->clear();
            champ->setText(depuis_utf8(*texte));
        }
        return;
    }
}

void DialogueModificationNiveau::valider() {
    // The old name comes from the drop-down, not from the name field, which may hold a new one:
    // with "6A" selected and "6B" typed, the engine gets "6A" to find the record and "6B" as the
    // new name.
    const std::string ancien_nom = vers_utf8(combo_niveau->currentText());
    const moteur::SaisieNiveau saisie{vers_utf8(champ_nom->text()), vers_utf8(champ_heures->text()),
                                      vers_utf8(champ_groupes->text()),
                                      vers_utf8(champ_max->text())};
    try {
        modification_ = moteur::lire_modification(ancien_nom, saisie, niveaux_);
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(this, QStringLiteral("Erreur"), depuis_utf8(erreur.what()));
        return;
    }
    accept();
}

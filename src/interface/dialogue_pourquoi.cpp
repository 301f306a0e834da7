/*
 * Lays out a warning from top to bottom: icon and text, the causes, the changes that can be
 * applied, an optional note, then the buttons. The list of changes governs the rest: with no
 * change to offer, neither the list nor the two apply buttons are created and their pointers stay
 * null. Applying records the selected row in choix_ before accepting the dialog, while OK rejects
 * it and leaves choix_ empty. The answer is therefore read from choix() once the dialog has
 * closed.
 */
#include "interface/dialogue_pourquoi.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "interface/style.h"
#include "interface/textes.h"

using textes::depuis_utf8;

DialoguePourquoi::DialoguePourquoi(QWidget* parent, const QString& titre, const QString& texte,
                                   const Dialogues::Pourquoi& pourquoi)
    : QDialog(parent) {
    setWindowTitle(titre);
    setWindowModality(Qt::ApplicationModal);
    auto* colonne = new QVBoxLayout(this);

    // The warning itself, as the plain message box shows it.
    auto* entete = new QHBoxLayout;
    auto* icone = new QLabel;
    const int cote = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(cote, cote));
    entete->addWidget(icone, 0, Qt::AlignTop);
    label_texte = new QLabel(texte);
    entete->addWidget(label_texte, 1);
    colonne->addLayout(entete);

    auto* cadre = new QGroupBox(depuis_utf8("Pourquoi ?"));
    auto* contenu = new QVBoxLayout(cadre);
    QStringList puces;
    for (const auto& cause : pourquoi.causes) puces << depuis_utf8("• ") + cause;
    label_causes = new QLabel(puces.join('\n'));
    label_causes->setWordWrap(true);
    contenu->addWidget(label_causes);

    contenu->addWidget(new QLabel(pourquoi.introduction));
    if (!pourquoi.assouplissements.isEmpty()) {
        liste_assouplissements = new QListWidget;
        liste_assouplissements->addItems(pourquoi.assouplissements);
        // Measured once the items are in, since the column hint comes from their texts. Room for a
        // vertical scroll bar is included so that, when one appears, it does not cut the longest
        // line.
        liste_assouplissements->setMinimumWidth(liste_assouplissements->sizeHintForColumn(0) +
                                                2 * liste_assouplissements->frameWidth() +
                                                style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                                8);
        // Shows at most ten rows: 3 changes give a list three rows high, 25 give one of ten rows
        // that scrolls. Row 0 can be measured because the list is not empty here.
        liste_assouplissements->setFixedHeight(
            liste_assouplissements->sizeHintForRow(0) *
                static_cast<int>(std::min<qsizetype>(pourquoi.assouplissements.size(), 10)) +
            2 * liste_assouplissements->frameWidth() + 4);
        contenu->addWidget(liste_assouplissements);
        auto* aide =
            // No break inside the buttons' names.
            new QLabel(depuis_utf8(
                "«\u00a0Appliquer\u00a0» reporte le changement choisi dans la "
                "grille ; «\u00a0Appliquer\u00a0et\u00a0relancer\u00a0» relance aussi la "
                "recherche."));
        aide->setWordWrap(true);
        style::couleur_texte(aide, QStringLiteral("gray"));
        contenu->addWidget(aide);
    }
    if (!pourquoi.note.isEmpty()) {
        label_note = new QLabel(pourquoi.note);
        label_note->setWordWrap(true);
        style::couleur_texte(label_note, QStringLiteral("gray"));
        contenu->addWidget(label_note);
    }
    colonne->addWidget(cadre);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    // The list pointer doubles as the test for changes to offer; the connections below would have
    // no sender without it.
    if (liste_assouplissements) {
        bouton_appliquer = new QPushButton(QStringLiteral("Appliquer"));
        bouton_relancer = new QPushButton(QStringLiteral("Appliquer et relancer"));
        for (QPushButton* bouton : {bouton_appliquer, bouton_relancer}) {
            // Disabled until a row becomes current; currentRowChanged sends -1 when there is none.
            bouton->setEnabled(false);
            boutons->addWidget(bouton);
            connect(liste_assouplissements, &QListWidget::currentRowChanged, bouton,
                    [bouton](int rang) { bouton->setEnabled(rang >= 0); });
        }
        connect(bouton_appliquer, &QPushButton::clicked, this, [this] { appliquer(false); });
        connect(bouton_relancer, &QPushButton::clicked, this, [this] { appliquer(true); });
        connect(liste_assouplissements, &QListWidget::itemDoubleClicked, this,
                [this] { appliquer(false); });
    }
    bouton_ok = new QPushButton(QStringLiteral("OK"));
    bouton_ok->setDefault(true);
    boutons->addWidget(bouton_ok);
    // Rejecting, not accepting: OK only closes the warning, and accept() is kept for an applied
    // change.
    connect(bouton_ok, &QPushButton::clicked, this, &QDialog::reject);
    colonne->addLayout(boutons);
}

void DialoguePourquoi::appliquer(bool relancer) {
    const int rang = liste_assouplissements->currentRow();
    // Without a current row there is nothing to record, so the dialog stays open.
    if (rang < 0) return;
    // The rows were added in the order of pourquoi.assouplissements, so the row is also the index
    // there: the third line with "Appliquer et relancer" gives {2, true}. Sorting the list would
    // break this match.
    choix_ = Dialogues::Choix{rang, relancer};
    accept();
}

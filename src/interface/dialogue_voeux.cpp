/*
 * Edits one teacher's wishes as a grid of check box and spin box pairs, one row per level. The
 * constructor fills the rows from the wishes received, and voeux() builds a new set from the
 * widgets each time it is called. Nothing is written back to the caller's object: after an
 * accepted dialog, the caller has to fetch the result. The vectors coches, nombres and niveaux_
 * are parallel, and index i means the same level in the three of them.
 */
#include "interface/dialogue_voeux.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "interface/style.h"
#include "interface/textes.h"

using textes::depuis_utf8;

DialogueVoeux::DialogueVoeux(QWidget* parent, const std::string& enseignant,
                             const std::vector<std::pair<std::string, std::int64_t>>& niveaux,
                             const moteur::VoeuxEnseignant& voeux)
    : QDialog(parent) {
    setWindowTitle(depuis_utf8("Vœux de " + enseignant));
    // The constraints window takes no input while the dialog is open.
    setWindowModality(Qt::ApplicationModal);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(15, 10, 15, 10);
    colonne->setSpacing(8);
    auto* entete = new QLabel(depuis_utf8("Vœux de " + enseignant));
    entete->setFont(style::police(12, true));
    colonne->addWidget(entete, 0, Qt::AlignHCenter);
    // Wishes order the solutions; unlike the limits of the grid, they never remove one.
    auto* aide = new QLabel(depuis_utf8(
        "Nombre de groupes souhaité par niveau. Les vœux ordonnent les solutions\n"
        "(tri « Vœux les mieux respectés ») sans en écarter aucune. Case décochée : pas de vœu."));
    aide->setFont(style::police(9, false, true));
    style::couleur_texte(aide, QStringLiteral("gray"));
    colonne->addWidget(aide);

    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(6);
    int rang = 0;
    for (const auto& [niveau, maximum] : niveaux) {
        auto* coche = new QCheckBox(depuis_utf8(niveau));
        auto* nombre = new QSpinBox;
        // Null when the teacher has no wish on this level, which is different from a wish of 0.
        const std::int64_t* voulu = voeux.chercher(niveau);
        // A wish beyond the level's groups (kept from a document) stays as it is.
        const std::int64_t plafond = std::max<std::int64_t>({maximum, voulu ? *voulu : 0, 1});
        // The upper bound is the largest of the level's maximum, the present wish and 1, then
        // capped at 999. A maximum of 4 with a wish of 6 gives 0 to 6; a maximum of 0 without a
        // wish gives 0 to 1.
        nombre->setRange(0, static_cast<int>(std::min<std::int64_t>(plafond, 999)));
        nombre->setSuffix(depuis_utf8(" groupe(s)"));
        coche->setChecked(voulu != nullptr);
        // Set after the range, because a spin box clamps its value to the range it has at that
        // moment (0 to 99 by default).
        nombre->setValue(voulu ? static_cast<int>(*voulu) : 0);
        // Set by hand for the first display: toggled is connected just below, after the box was
        // ticked, and so reports only later changes.
        nombre->setEnabled(voulu != nullptr);
        connect(coche, &QCheckBox::toggled, nombre, &QSpinBox::setEnabled);
        grille->addWidget(coche, rang, 0);
        grille->addWidget(nombre, rang, 1);
        // The three vectors grow together; a row added to one only would shift the levels that
        // voeux() reads.
        coches.push_back(coche);
        nombres.push_back(nombre);
        niveaux_.push_back(niveau);
        ++rang;
    }
    colonne->addLayout(grille);

    auto* boutons = new QHBoxLayout;
    bouton_effacer = new QPushButton(depuis_utf8("Aucun vœu"));
    bouton_enregistrer = new QPushButton(depuis_utf8("✅ Enregistrer"));
    bouton_annuler = new QPushButton(depuis_utf8("❌ Annuler"));
    boutons->addWidget(bouton_effacer);
    boutons->addStretch(1);
    boutons->addWidget(bouton_enregistrer);
    boutons->addWidget(bouton_annuler);
    colonne->addSpacing(6);
    colonne->addLayout(boutons);
    bouton_enregistrer->setDefault(true);
    // An auto-default button becomes the default one when it takes the focus. Turning this off
    // here keeps the Enter key from cancelling or clearing the wishes.
    bouton_annuler->setAutoDefault(false);
    bouton_effacer->setAutoDefault(false);
    connect(bouton_effacer, &QPushButton::clicked, this, [this] {
        // Unticking also disables each spin box through toggled. The numbers stay in place, so
        // ticking a level again brings its number back.
        for (auto* coche : coches) coche->setChecked(false);
    });
    connect(bouton_enregistrer, &QPushButton::clicked, this, &QDialog::accept);
    connect(bouton_annuler, &QPushButton::clicked, this, &QDialog::reject);
}

moteur::VoeuxEnseignant DialogueVoeux::voeux() const {
    moteur::VoeuxEnseignant lus;
    // A ticked level with 0 is kept as a wish for no group; only unticked levels are left out.
    for (std::size_t i = 0; i < niveaux_.size(); ++i)
        if (coches[i]->isChecked()) lus[niveaux_[i]] = nombres[i]->value();
    return lus;
}

/*
 * Lets the user pick two or three of the offered distributions and see them side by side in a
 * table, then print that comparison or export it to PDF. A change in a drop-down leads to
 * actualiser(), which reads the chosen positions, computes comparaison_ and rebuilds the table
 * from it. The printed page, the PDF and the proposed file name are drawn from that same
 * comparaison_, so they match what is on screen. An engine error empties it, and an empty
 * comparison disables both outputs.
 */
#include "interface/dialogue_comparaison.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/preferences.h"
#include "export/mention_vue.h"
#include "export/nom_fichier.h"
#include "impression/impression.h"
#include "interface/boutons.h"
#include "interface/dialogues.h"
#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;

namespace {

// As on the printed page: the headings shaded, what differs in yellow.
const QColor FOND_ENTETE(0xe8, 0xea, 0xed);
const QColor FOND_SURLIGNE(0xff, 0xe8, 0x80);

// The item has no owner until setItem() hands it to the table, which then deletes it.
QTableWidgetItem* cellule(const std::string& texte, bool surlignee = false) {
    auto* item = new QTableWidgetItem(depuis_utf8(texte));
    item->setTextAlignment(Qt::AlignCenter);
    if (surlignee) item->setBackground(FOND_SURLIGNE);
    return item;
}

QTableWidgetItem* entete(const std::string& texte) {
    auto* item = cellule(texte);
    QFont police = item->font();
    police.setBold(true);
    item->setFont(police);
    item->setBackground(FOND_ENTETE);
    return item;
}

}  // namespace

// The widgets must exist before choisir(), which writes into the drop-downs and fills the table.
// The opening choice is the first two distributions offered, with the third drop-down left on its
// dash.
DialogueComparaison::DialogueComparaison(
    QWidget* parent, Dialogues& dialogues, std::vector<rapports::Candidat> offerts,
    std::vector<std::string> enseignants, std::vector<std::string> niveaux,
    rapports::Horaires horaires, std::string etablissement, std::string matiere,
    std::optional<moteur::EtatMoteur> etat, QString dossier_exports,
    moteur::ParametresCriteres parametres)
    : QDialog(parent),
      dialogues_(dialogues),
      offerts_(std::move(offerts)),
      enseignants_(std::move(enseignants)),
      niveaux_(std::move(niveaux)),
      horaires_(std::move(horaires)),
      etablissement_(std::move(etablissement)),
      matiere_(std::move(matiere)),
      etat_(std::move(etat)),
      dossier_exports_(std::move(dossier_exports)),
      parametres_(std::move(parametres)) {
    setWindowTitle(depuis_utf8("⚖️ Comparer des répartitions"));
    resize(1000, 560);
    creer_widgets();
    choisir({0, 1});
}

void DialogueComparaison::creer_widgets() {
    auto* colonne = new QVBoxLayout(this);
    auto* choix = new QHBoxLayout;
    choix->addWidget(new QLabel(QStringLiteral("Comparer")));
    for (std::size_t c = 0; c < combos.size(); ++c) {
        auto* combo = new QComboBox;
        // The third one may stay empty: two distributions side by side.
        if (c == 2) combo->addItem(depuis_utf8("—"));
        for (const auto& candidat : offerts_) combo->addItem(depuis_utf8(candidat.nom));
        // activated comes from the user only, so setCurrentIndex() in choisir() does not trigger a
        // comparison for each drop-down in turn.
        connect(combo, &QComboBox::activated, this, &DialogueComparaison::actualiser);
        choix->addWidget(combo);
        combos[c] = combo;
    }
    choix->addStretch(1);
    colonne->addLayout(choix);

    table = new QTableWidget;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    colonne->addWidget(table, 1);

    auto* legende = new QLabel(depuis_utf8(
        "Surligné : ce qui diffère d'une répartition à l'autre. Critères : le plus petit est le "
        "meilleur."));
    legende->setFont(style::police(9, false, true));
    colonne->addWidget(legende);
    label_erreur = new QLabel;
    label_erreur->setWordWrap(true);
    style::couleur_texte(label_erreur, QStringLiteral("#c5221f"));
    label_erreur->hide();
    colonne->addWidget(label_erreur);

    auto* boutons = new QHBoxLayout;
    btn_pdf = bouton_de_bande(boutons, "📑 Exporter PDF", this, &DialogueComparaison::exporter_pdf);
    btn_imprimer =
        bouton_de_bande(boutons, "🖨️ Imprimer", this, &DialogueComparaison::imprimer);
    btn_imprimer->setToolTip(QStringLiteral("Ctrl+P"));
    boutons->addStretch(1);
    bouton_de_bande(boutons, "❌ Fermer", this, &QDialog::close);
    colonne->addLayout(boutons);

    auto* raccourci = new QAction(this);
    raccourci->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(raccourci, &QAction::triggered, this, &DialogueComparaison::imprimer);
    addAction(raccourci);
}

// The third drop-down's entries sit one place lower because of the dash: choisir({2, 0, 1}) sets
// the indexes 2, 0 and 2. A missing or out-of-range position puts the third back on the dash and
// leaves either of the first two as it was. The table is refreshed once, after all three are set.
void DialogueComparaison::choisir(const std::vector<std::size_t>& positions) {
    for (std::size_t c = 0; c < combos.size(); ++c) {
        if (c < positions.size() && positions[c] < offerts_.size())
            combos[c]->setCurrentIndex(static_cast<int>(positions[c]) + (c == 2 ? 1 : 0));
        else if (c == 2)
            combos[c]->setCurrentIndex(0);
    }
    actualiser();
}

std::vector<std::size_t> DialogueComparaison::choisis() const {
    std::vector<std::size_t> positions;
    for (std::size_t c = 0; c < combos.size(); ++c) {
        // Undoes the shift made in choisir(): the dash, index 0, becomes -1 and is skipped. An
        // empty drop-down, whose index is already -1, is skipped as well.
        const int index = combos[c]->currentIndex() - (c == 2 ? 1 : 0);
        if (index >= 0) positions.push_back(static_cast<std::size_t>(index));
    }
    return positions;
}

void DialogueComparaison::actualiser() {
    std::vector<rapports::Candidat> candidats;
    for (const std::size_t i : choisis()) candidats.push_back(offerts_[i]);
    try {
        const auto comparer = [&] {
            return rapports::comparer(candidats, enseignants_, niveaux_, horaires_, parametres_);
        };
        if (etat_) {
            // etat_ is const, so the local state works on a copy made for this one comparison. The
            // copy is declared first, and so outlives the EtatLocal that refers to it.
            moteur::EtatMoteur copie = *etat_;
            const moteur::EtatLocal local(copie);
            comparaison_ = comparer();
        } else {
            comparaison_ = comparer();
        }
        label_erreur->hide();
    } catch (const moteur::Erreur& erreur) {
        // Dropping the previous result keeps an old comparison from staying on screen, or being
        // printed, beside the error message.
        comparaison_ = {};
        label_erreur->setText(depuis_utf8(erreur.what()));
        label_erreur->show();
    }
    remplir_table();
    btn_imprimer->setEnabled(!comparaison_.noms.empty());
    btn_pdf->setEnabled(!comparaison_.noms.empty());
}

void DialogueComparaison::remplir_table() {
    const auto& c = comparaison_;
    // Width of one distribution's column group. With 4 levels it is 6: two distributions make 1 +
    // 2 * 6 = 13 columns, and the second group starts at column 7, with its Total at 11 and its
    // NbNiv at 12.
    const int groupe = static_cast<int>(c.niveaux.size()) + 2;  // levels, Total, NbNiv
    table->clear();
    // Spans belong to the view, not to the items, so they are cleared separately: the group width
    // and the number of rows can change from one comparison to the next.
    table->clearSpans();
    table->setRowCount(LIGNES_ENTETE + static_cast<int>(c.lignes.size() + c.criteres.size()));
    table->setColumnCount(1 + groupe * static_cast<int>(c.noms.size()));
    table->setItem(0, 0, entete(""));
    table->setItem(1, 0, entete("Enseignant"));
    for (int g = 0; g < static_cast<int>(c.noms.size()); ++g) {
        const int debut = 1 + g * groupe;
        table->setItem(0, debut, entete(c.noms[static_cast<std::size_t>(g)]));
        table->setSpan(0, debut, 1, groupe);
        for (int n = 0; n < static_cast<int>(c.niveaux.size()); ++n)
            table->setItem(1, debut + n, entete(c.niveaux[static_cast<std::size_t>(n)]));
        table->setItem(1, debut + groupe - 2, entete("Total"));
        table->setItem(1, debut + groupe - 1, entete("NbNiv"));
    }
    int ligne = LIGNES_ENTETE;
    for (const auto& l : c.lignes) {
        table->setItem(ligne, 0, cellule(l.enseignant));
        for (std::size_t g = 0; g < l.par_candidat.size(); ++g) {
            const auto& detail = l.par_candidat[g];
            const int debut = 1 + static_cast<int>(g) * groupe;
            // The flags belong to the row, not to one distribution: when a level differs, its cell
            // is highlighted in every group, even where two of three agree. The indexing is
            // unchecked, so `differe` must be at least as long as each `groupes`.
            for (std::size_t n = 0; n < detail.groupes.size(); ++n)
                table->setItem(ligne, debut + static_cast<int>(n),
                               cellule(nombres::entier(detail.groupes[n]), l.differe[n]));
            table->setItem(ligne, debut + groupe - 2,
                           cellule(rapports::texte_total(detail), l.heures_differentes));
            table->setItem(ligne, debut + groupe - 1,
                           cellule(nombres::entier(detail.nb_niveaux), l.nb_niveaux_differents));
        }
        ++ligne;
    }
    for (const auto& critere : c.criteres) {
        auto* libelle = entete(rapports::libelle_tri(critere.tri));
        libelle->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(ligne, 0, libelle);
        for (std::size_t g = 0; g < critere.valeurs.size(); ++g) {
            const int debut = 1 + static_cast<int>(g) * groupe;
            // A criterion has one value per distribution, so its cell spans the whole group.
            table->setItem(ligne, debut,
                           cellule(nombres::entier(critere.valeurs[g]), critere.differe));
            table->setSpan(ligne, debut, 1, groupe);
        }
        ++ligne;
    }
    table->resizeColumnsToContents();
}

impression::PageComparaison DialogueComparaison::page() const {
    return {etablissement_, matiere_, impression::date_impression(), comparaison_};
}

std::string DialogueComparaison::nom_document() const {
    std::string objet = "Comparaison";
    for (const auto& nom : comparaison_.noms) objet += " " + nom;
    return rapports::nom_fichier_pdf(objet, matiere_);
}

void DialogueComparaison::imprimer() {
    // Ctrl+P stays active while the print button is disabled, so the empty case is tested here
    // too.
    if (comparaison_.noms.empty()) return;
    // Taken once, so that the layout and the painting use the same content and date, whatever time
    // the print dialog stays open.
    const impression::PageComparaison page_imprimee = page();
    QPrinter imprimante(QPrinter::HighResolution);
    const std::string nom = nom_document();
    // Drops the last four characters, the length of ".pdf": a print job's name needs no extension.
    imprimante.setDocName(depuis_utf8(nom.substr(0, nom.size() - 4)));
    try {
        // The page setup goes into the printer before the dialog opens on it. Cancelling the
        // dialog leaves without painting anything.
        impression::mettre_en_page(imprimante, page_imprimee);
        if (!dialogues_.dialogue_impression(this, imprimante)) return;
        impression::peindre(imprimante, page_imprimee);
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(
            this, QStringLiteral("Erreur"),
            depuis_utf8(std::string("Erreur lors de l'impression : ") + erreur.what()));
    }
}

void DialogueComparaison::exporter_pdf() {
    if (comparaison_.noms.empty()) return;
    const auto choix = dialogues_.fichier_a_enregistrer(
        this, QStringLiteral("Exporter en PDF"),
        {{QStringLiteral("Fichiers PDF"), QStringLiteral("*.pdf")},
         {QStringLiteral("Tous les fichiers"), QStringLiteral("*.*")}},
        QStringLiteral(".pdf"), depuis_utf8(nom_document()), dossier_exports_);
    // No file chosen: nothing is written and no message appears.
    if (!choix) return;
    const auto chemin = textes::chemin_depuis(*choix);
    try {
        // The page is built only now, from the current comparison. The success message follows in
        // the same block, so a failed save skips it and shows the error instead.
        impression::sauvegarder_pdf(chemin, page());
        dialogues_.information(this, depuis_utf8("Export terminé"),
                               depuis_utf8("Export terminé : " + document::nom_fichier(chemin)));
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(this, QStringLiteral("Erreur"),
                          depuis_utf8(std::string("Erreur lors de l'export : ") + erreur.what()));
    }
}

// The results window's view of the solutions: the synthesis table, the pins and the order.
#include <algorithm>
#include <optional>

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "export/mention_vue.h"
#include "interface/aides_synthese.h"
#include "interface/curseur_occupe.h"
#include "interface/dialogues.h"
#include "interface/entetes_niveaux.h"
#include "interface/fenetre_resultats.h"
#include "interface/style.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "interface/tri_resultats.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "moteur/texte_compte.h"
#include "moteur/vue/rang_solution.h"

namespace {

// Forced cells stand out in bold blue; a pinned cell is forced by the user, in yellow; a level
// the user's constraints forbid is greyed (the legend under the table says so).
const QColor FOND_FORCE(225, 235, 250);
const QColor TEXTE_FORCE(0x1a, 0x4f, 0xa0);
const QColor FOND_FIXE(255, 236, 179);
const QColor FOND_INTERDIT(0xee, 0xee, 0xee);
const QColor TEXTE_INTERDIT(0x8a, 0x8a, 0x8a);

// Builds the line that a cell's tooltip and its menu share: the group count first, then how many
// solutions have it.
QString solutions_de(std::int64_t groupes, const moteur::Nombre& nombre) {
    return textes::depuis_utf8(nombres::entier(groupes) +
                               " groupe(s) : " + nombres::compte_lisible(nombre) + " solution(s)");
}

// Where `repartition` is among the solutions of `vue` that the window browses (from 0), if it
// is one of them.
std::optional<std::int64_t> position_parmi_affichees(const moteur::VueSolutions& vue,
                                                     const moteur::Solution& repartition) {
    // The search stops at the number of solutions the window can browse, so a distribution that is
    // in the view but beyond that number gives nullopt, just as an absent one does.
    const std::int64_t affichees = FenetreResultats::solutions_affichees(vue);
    for (std::int64_t i = 0; i < affichees; ++i)
        if (moteur::memes_groupes(vue.liste()[static_cast<std::uint64_t>(i)], repartition))
            return i;
    return std::nullopt;
}

}  // namespace

// Gives entetes_niveaux the width one level column can have: an equal share of the visible table,
// raised to the header's minimum. With the minimum of 50 set in creer_synthese, 600 pixels over 4
// columns give 150, while over 15 they give 40, raised to 50.
void FenetreResultats::ajuster_entetes_synthese() {
    QHeaderView* entete = table_synthese->horizontalHeader();
    // At least 1, so that a table without levels does not divide by zero below.
    const int colonnes = std::max(1, table_synthese->columnCount());
    const int part =
        std::max(entete->minimumSectionSize(), table_synthese->viewport()->width() / colonnes);
    entetes_niveaux::ajuster(*entete, 0, noms_niveaux(), part);
}

// Builds the table, its legend and the list of pins, with the cells still empty: afficher_synthese
// fills them once the synthesis is computed. The frame is returned without a parent, so the caller
// has to place it.
QWidget* FenetreResultats::creer_synthese() {
    auto* cadre = new QGroupBox(textes::depuis_utf8("Synthèse"));
    auto* disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(10, 10, 10, 10);

    // Row e stands for enseignants[e] and column n for niveaux[n]. afficher_synthese and menu_case
    // turn cell positions back into names by this order, so the two lists must not be reordered
    // while the table lives.
    table_synthese =
        new QTableWidget(static_cast<int>(enseignants.size()), static_cast<int>(niveaux.size()));
    QStringList lignes;
    for (const auto& nom : enseignants) lignes << textes::depuis_utf8(nom);
    table_synthese->setVerticalHeaderLabels(lignes);
    table_synthese->setHorizontalHeaderLabels(noms_niveaux());
    table_synthese->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_synthese->setSelectionMode(QAbstractItemView::SingleSelection);
    table_synthese->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_synthese->horizontalHeader()->setMinimumSectionSize(50);
    table_synthese->setContextMenuPolicy(Qt::CustomContextMenu);
    table_synthese->setToolTip(
        textes::depuis_utf8("Clic droit sur une case pour fixer un nombre de groupes"));
    table_synthese->setWordWrap(false);
    table_synthese->viewport()->installEventFilter(this);
    connect(table_synthese, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& position) {
                // For a scroll area the signal gives the position in viewport coordinates, hence
                // indexAt without conversion and mapToGlobal on the viewport: on the table itself
                // the menu would be off by the size of the headers.
                const QModelIndex index = table_synthese->indexAt(position);
                if (!index.isValid()) return;
                const auto menu = menu_case(index.row(), index.column());
                if (!menu->isEmpty()) menu->exec(table_synthese->viewport()->mapToGlobal(position));
            });
    disposition->addWidget(table_synthese, 1);
    disposition->addWidget(aides_synthese::creer_legende(vue.exacte()));

    auto* titre_fixations = new QLabel(textes::depuis_utf8("📌 Fixations en vigueur"));
    titre_fixations->setFont(style::police(10, true));
    disposition->addWidget(titre_fixations);
    liste_fixations = new QListWidget;
    liste_fixations->setMaximumHeight(90);
    disposition->addWidget(liste_fixations);
    auto* boutons = new QHBoxLayout;
    btn_retirer_fixation = new QPushButton(textes::depuis_utf8("Retirer"));
    btn_retirer_fixations = new QPushButton(textes::depuis_utf8("Tout retirer"));
    for (auto* b : {btn_retirer_fixation, btn_retirer_fixations}) {
        // In a dialog, push buttons are auto-default, and Enter could press one of these and
        // remove a pin.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    boutons->addStretch(1);
    disposition->addLayout(boutons);
    connect(btn_retirer_fixation, &QPushButton::clicked, this, [this] {
        const int ligne = liste_fixations->currentRow();
        // List rows follow vue.fixations(), as afficher_fixations fills them. currentRow is -1
        // with no current row, and the upper bound keeps the index inside the view's pins.
        if (ligne < 0 || ligne >= static_cast<int>(vue.fixations().size())) return;
        const moteur::Fixation fixation = vue.fixations()[static_cast<std::size_t>(ligne)];
        retirer_fixation(fixation.enseignant, fixation.niveau);
    });
    connect(btn_retirer_fixations, &QPushButton::clicked, this,
            &FenetreResultats::retirer_fixations);
    connect(liste_fixations, &QListWidget::currentRowChanged, this,
            [this](int ligne) { btn_retirer_fixation->setEnabled(ligne >= 0); });

    afficher_fixations();
    return cadre;
}

QLayout* FenetreResultats::creer_tri() {
    auto* bande = new QHBoxLayout;
    bande->addWidget(new QLabel(QStringLiteral("Trier par")));
    combo_tri = new QComboBox;
    criteres_tri->afficher();
    // `activated` is emitted when the user picks an entry, not when code changes the index, so the
    // box can be refreshed without starting a sort.
    connect(combo_tri, &QComboBox::activated, criteres_tri, &TriResultats::appliquer);
    bande->addWidget(combo_tri);
    return bande;
}

// Computes the synthesis in a job, on a copy of the view. The copy takes the view's place in the
// continuation that the job returns, so a cancelled or failed job leaves vue as it was.
void FenetreResultats::calculer_synthese() {
    // Instant on usual departments; for very large ones (tens of teachers, counts of 60 digits)
    // it can take seconds. Cancelled, the window closes: the user gets back where they were.
    auto copie = std::make_shared<moteur::VueSolutions>(vue);
    tache->lancer(
        textes::depuis_utf8("Calcul de la synthèse…"),
        [this, copie](const Avancement& avancement) -> TacheMoteur::Suite {
            (void)copie->synthese({.arret = avancement.arret()});
            preparer_voeux_impossibles(*copie, {.arret = avancement.arret()});
            return [this, copie] {
                vue = std::move(*copie);
                afficher_synthese();
            };
        },
        [this] {
            annoncer_annulation();
            close();
        },
        [this](const std::exception& erreur) {
            dialogues_.erreur(this, QStringLiteral("Erreur"), textes::depuis_utf8(erreur.what()));
        });
}

// Rebuilds the cells from vue. The jobs of this file call synthese() on their copy before moving
// it into vue and coming here, which keeps the long computation out of the display.
void FenetreResultats::afficher_synthese() {
    const moteur::Synthese& synthese = vue.synthese();
    for (int e = 0; e < table_synthese->rowCount(); ++e) {
        const std::string& nom = enseignants[static_cast<std::size_t>(e)];
        for (int n = 0; n < table_synthese->columnCount(); ++n) {
            const std::string& niveau = niveaux[static_cast<std::size_t>(n)];
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (const moteur::CaseSynthese* cellule = synthese.case_de(nom, niveau)) {
                item->setText(textes::depuis_utf8(rapports::texte_valeurs(*cellule)));
                QStringList lignes{textes::depuis_utf8(nom + ", " + niveau)};
                for (const auto& [groupes, nombre] : cellule->solutions)
                    lignes << solutions_de(groupes, nombre);
                const bool fixee = std::any_of(
                    vue.fixations().begin(), vue.fixations().end(),
                    [&](const auto& f) { return f.enseignant == nom && f.niveau == niveau; });
                if (fixee) lignes << textes::depuis_utf8("📌 Fixé");
                item->setToolTip(lignes.join(QLatin1Char('\n')));
                // The order of the tests sets the colour. A forbidden level that is not pinned is
                // grey even if its value is forced; a pin takes the cell out of that case, and the
                // forced branch then shows it in yellow, in bold but with the normal text colour.
                if (!fixee && aides_synthese::interdit(contraintes, nom, niveau)) {
                    item->setBackground(FOND_INTERDIT);
                    item->setForeground(TEXTE_INTERDIT);
                } else if (cellule->forcee()) {
                    QFont police = item->font();
                    police.setBold(true);
                    item->setFont(police);
                    item->setBackground(fixee ? FOND_FIXE : FOND_FORCE);
                    if (!fixee) item->setForeground(TEXTE_FORCE);
                }
            }
            // The table owns the item and deletes the one it replaces, so refilling after a change
            // leaks nothing.
            table_synthese->setItem(e, n, item);
        }
    }
    criteres_tri->afficher_voeux_impossibles();
}

void FenetreResultats::afficher_fixations() {
    liste_fixations->clear();
    for (const auto& fixation : vue.fixations())
        liste_fixations->addItem(textes::depuis_utf8(rapports::texte_fixation(fixation)));
    btn_retirer_fixation->setEnabled(false);
    btn_retirer_fixations->setEnabled(!vue.fixations().empty());
}

// Builds the menu of one cell: an action for each number of groups the synthesis lists there, then
// the removal of the pin if there is one. Outside the table, or with no cell in the synthesis, the
// menu comes back empty and the caller opens nothing.
std::unique_ptr<QMenu> FenetreResultats::menu_case(int ligne, int colonne) {
    auto menu = std::make_unique<QMenu>(this);
    if (ligne < 0 || colonne < 0 || ligne >= static_cast<int>(enseignants.size()) ||
        colonne >= static_cast<int>(niveaux.size()))
        return menu;
    const std::string nom = enseignants[static_cast<std::size_t>(ligne)];
    const std::string niveau = niveaux[static_cast<std::size_t>(colonne)];
    const auto fixation =
        std::find_if(vue.fixations().begin(), vue.fixations().end(),
                     [&](const auto& f) { return f.enseignant == nom && f.niveau == niveau; });
    const bool fixee = fixation != vue.fixations().end();
    // A pinned cell offers the values it would have without its pin: re-pinning is one step.
    std::optional<moteur::VueSolutions> sans_fixation;
    // The pin is removed from a copy, so the view does not change while the menu is open. For a
    // cell pinned at 2, vue itself would list 2 alone, where the copy may list 1, 2 and 3.
    if (fixee) {
        const CurseurOccupe curseur;
        sans_fixation = vue;
        sans_fixation->retirer_fixation(nom, niveau);
    }
    // cellule points into the synthesis of this source, so sans_fixation has to live until the
    // loop below is over.
    const moteur::VueSolutions& source = sans_fixation ? *sans_fixation : vue;
    const moteur::CaseSynthese* cellule = [&] {
        const CurseurOccupe curseur;
        return source.synthese().case_de(nom, niveau);
    }();
    if (!cellule) return menu;
    for (const auto& [groupes, nombre] : cellule->solutions) {
        const std::int64_t n = groupes;
        QAction* action =
            menu->addAction(textes::depuis_utf8("Fixer à ") + solutions_de(groupes, nombre));
        if (fixee && fixation->groupes == n) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, nom, niveau, n] {
            fixer({nom, niveau, n});
        });
    }
    if (fixee) {
        menu->addSeparator();
        connect(menu->addAction(textes::depuis_utf8("Retirer la fixation")), &QAction::triggered,
                this, [this, nom, niveau] { retirer_fixation(nom, niveau); });
    }
    return menu;
}

// Runs `changement` in a job on a copy of the view, then puts the copy in place and redraws.
// Cancelled or failed, vue keeps its former pins and order. `a_montrer` picks the solution to
// show, the first by default; `ensuite` runs last, and only on success.
void FenetreResultats::changer_vue(
    const QString& libelle,
    std::function<void(moteur::VueSolutions&, const moteur::LimitesComptage&)> changement,
    std::optional<moteur::Solution> a_montrer, std::function<void()> ensuite) {
    // A request made during another job is dropped, not queued: both jobs would start from the
    // same vue, and the last to end would overwrite the other's result.
    if (tache->en_cours()) return;
    auto copie = std::make_shared<moteur::VueSolutions>(vue);
    tache->lancer(
        libelle,
        [this, copie, changement = std::move(changement), a_montrer = std::move(a_montrer),
         ensuite = std::move(ensuite)](const Avancement& avancement) -> TacheMoteur::Suite {
            const moteur::LimitesComptage limites{.arret = avancement.arret()};
            changement(*copie, limites);
            // What the window shows next: the synthesis and the first solution of the new set,
            // or the one asked for.
            (void)copie->synthese(limites);
            preparer_voeux_impossibles(*copie, limites);
            if (!copie->liste().empty()) (void)copie->liste()[std::uint64_t{0}];
            // Searched after the change, since positions depend on the new pins and order. A
            // distribution that is not among the browsed solutions gives 0, so a caller that needs
            // to know must compare what is shown.
            const std::int64_t index =
                a_montrer ? position_parmi_affichees(*copie, *a_montrer).value_or(0) : 0;
            return [this, copie, index, ensuite] {
                // vue is replaced first, as the two displays below read it; `ensuite` then finds
                // the solution already on screen.
                vue = std::move(*copie);
                afficher_synthese();
                actualiser_vue(index);
                if (ensuite) ensuite();
            };
        },
        [this] {
            // The order shown goes back with the view.
            afficher_tri();
            annoncer_annulation();
        },
        [this](const std::exception& erreur) {
            afficher_tri();
            dialogues_.erreur(this, QStringLiteral("Erreur"), textes::depuis_utf8(erreur.what()));
        });
}

// Counts again from the search's data to replace an inexact count. Nothing starts if a job runs,
// if the count is already exact, or if there is no data to count from.
void FenetreResultats::calculer_compte_exact() {
    if (tache->en_cours() || vue.toutes().exacte()) return;
    std::shared_ptr<const moteur::DonneesSolutions> donnees = vue.toutes().donnees();
    if (!donnees) return;
    tache->lancer(
        textes::depuis_utf8("Calcul du nombre exact de solutions…"),
        [this, donnees, fixations = vue.fixations(),
         parametres = vue.parametres()](const Avancement& avancement) -> TacheMoteur::Suite {
            // No budget: the count goes on up to the engine's work limit, or the user's
            // "Annuler".
            const moteur::LimitesComptage limites{.arret = avancement.arret()};
            // The new count has none of the window's pins, so they are applied again one by one,
            // then the parameters. Both were copied from vue when the job was launched.
            auto copie = std::make_shared<moteur::VueSolutions>(
                moteur::compter_solutions(*donnees, limites));
            avancement.etape(textes::depuis_utf8("Application des fixations…"));
            for (const auto& fixation : fixations) copie->fixer(fixation, limites);
            copie->definir_parametres(parametres, limites);
            (void)copie->synthese(limites);
            preparer_voeux_impossibles(*copie, limites);
            return [this, copie] {
                vue = std::move(*copie);
                afficher_synthese();
                actualiser_vue();
                if (compte_exact_) compte_exact_(vue.toutes());
            };
        },
        [this] { annoncer_annulation(); },
        [this](const std::exception& erreur) {
            dialogues_.erreur(this, QStringLiteral("Erreur"), textes::depuis_utf8(erreur.what()));
        });
}

// statut_ may be empty, and calling an empty std::function would throw.
void FenetreResultats::annoncer_annulation() {
    if (statut_) statut_(textes::depuis_utf8("Recherche annulée"));
}

// The pin is captured by value: the menu passes a temporary, which may be gone by the time the job
// runs.
void FenetreResultats::fixer(const moteur::Fixation& fixation) {
    changer_vue(textes::depuis_utf8("Application de la fixation…"),
                [fixation](moteur::VueSolutions& copie, const moteur::LimitesComptage& limites) {
                    copie.fixer(fixation, limites);
                });
}

void FenetreResultats::retirer_fixation(const std::string& enseignant, const std::string& niveau) {
    changer_vue(
        textes::depuis_utf8("Retrait de la fixation…"),
        [enseignant, niveau](moteur::VueSolutions& copie, const moteur::LimitesComptage& limites) {
            copie.retirer_fixation(enseignant, niveau, limites);
        });
}

void FenetreResultats::retirer_fixations() {
    changer_vue(textes::depuis_utf8("Retrait des fixations…"),
                [](moteur::VueSolutions& copie, const moteur::LimitesComptage& limites) {
                    copie.retirer_fixations(limites);
                });
}

// Brings back the pins, the order and the solution shown in a single job. A part that already
// matches is left alone, which spares its recount or sort.
void FenetreResultats::reprendre_vue(std::vector<moteur::Fixation> fixations,
                                     std::vector<moteur::Tri> criteres,
                                     moteur::Solution repartition, std::function<void()> ensuite) {
    const moteur::ParametresCriteres parametres = criteres_tri->parametres();
    changer_vue(
        textes::depuis_utf8("Reprise de la répartition retenue…"),
        [fixations = std::move(fixations), criteres = std::move(criteres), parametres](
            moteur::VueSolutions& copie, const moteur::LimitesComptage& limites) {
            if (copie.parametres() != parametres) copie.definir_parametres(parametres, limites);
            // Pins that differ are not merged: the old ones are removed and the wanted ones
            // applied in order. With A pinned and A, B wanted, A is removed, then A and B are
            // pinned; with none wanted, the removal is enough.
            if (copie.fixations() != fixations) {
                if (!copie.fixations().empty()) copie.retirer_fixations(limites);
                for (const auto& fixation : fixations) copie.fixer(fixation, limites);
            }
            // The sort comes last, once the parameters and the pins have settled what it orders.
            if (copie.criteres() != criteres) copie.trier(criteres, limites);
        },
        std::move(repartition), std::move(ensuite));
}

// The canonical order is expressed as an empty list of criteria, not as a criterion.
void FenetreResultats::trier(moteur::Tri tri) {
    trier(tri == moteur::Tri::canonique ? std::vector<moteur::Tri>{}
                                        : std::vector<moteur::Tri>{tri});
}

void FenetreResultats::afficher_tri() { criteres_tri->afficher(); }

void FenetreResultats::reprendre(std::int64_t index) {
    afficher_tri();
    actualiser_vue();
    afficher_solution(index);
}

void FenetreResultats::actualiser_vue(std::int64_t index) {
    afficher_portee();
    afficher_tri();
    afficher_fixations();
    // The window goes back to the first solution before moving to `index`: index_actuel counts
    // from 0 and the field from 1, hence 0 beside "1".
    index_actuel = 0;
    entry_index->setText(QStringLiteral("1"));
    tree->clear();
    afficher_solution(index);
    mettre_a_jour_navigation();
}

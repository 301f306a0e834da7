/*
 * Shows the solutions of a search one at a time in a modal dialog and exports, copies or prints
 * them. The navigation buttons all go through afficher_solution, which asks peut_afficher, fills
 * the table from the solution at index_actuel and then refreshes the buttons and the title. The
 * window works in two modes: with an exact count it offers a total, a number to type and a last
 * solution; without one it only steps forward and looks for further solutions on demand. Hours and
 * tables come from etat, a state held by the window, so computations are wrapped in dans_etat.
 * Text and CSV reports are rendered by a background job and written afterwards, while PDF and
 * print handle the shown solution directly.
 */
#include "interface/fenetre_resultats.h"

#include <algorithm>
#include <array>
#include <sstream>

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/ecriture_atomique.h"
#include "document/preferences.h"
#include "export/detail_solution.h"
#include "export/mention_vue.h"
#include "export/nom_fichier.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "interface/aides_synthese.h"
#include "interface/boutons.h"
#include "interface/curseur_occupe.h"
#include "interface/dialogues.h"
#include "interface/entetes_niveaux.h"
#include "interface/libelle_titre.h"
#include "interface/reference_resultats.h"
#include "interface/retenues_resultats.h"
#include "interface/style.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "interface/tri_resultats.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace {

// Without a school the subject is left out as well: an empty school with the subject "Maths" gives
// plain "Résultats".
QString titre_fenetre(const std::string& etablissement, const std::string& matiere) {
    if (etablissement.empty()) return QStringLiteral("Résultats");
    return textes::depuis_utf8("Résultats - " + matiere + " - " + etablissement);
}

// "{etablissement} - {matiere} - " with the empty parts left out.
std::string prefixe(const std::string& etablissement, const std::string& matiere) {
    // Each part brings its own trailing separator, so the caller can append its text directly: an
    // empty school with the subject "Maths" gives "Maths - ", and two empty parts give an empty
    // string.
    std::string texte;
    if (!etablissement.empty()) texte += etablissement + " - ";
    if (!matiere.empty()) texte += matiere + " - ";
    return texte;
}

// A level that the teacher's assignment does not mention counts as 0 groups, so callers can walk
// the full list of levels without testing each one.
std::int64_t nombre_de(const moteur::AffectationEnseignant& grp, const std::string& niveau) {
    const std::int64_t* nombre = grp.chercher(niveau);
    return nombre ? *nombre : 0;
}

}  // namespace

// The lists enseignants and niveaux and the hours in data are read from etat, so etat has to be
// declared before them in the class: members are initialised in declaration order, whatever the
// order written here. When contexte.etat is null, an independent copy of the engine's current
// state is taken. With contexte.repris the earlier view is taken over and solutions_recherche is
// not used.
FenetreResultats::FenetreResultats(QWidget* parent, Dialogues& dialogues,
                                   moteur::ListeSolutions solutions_recherche,
                                   moteur::ContraintesUtilisateur contraintes_recherche,
                                   moteur::NiveauxSouhaites souhaites, moteur::NbNiveauxMax nb_max,
                                   std::string etablissement_recherche,
                                   std::string matiere_recherche, ContexteResultats contexte)
    : QDialog(parent),
      contraintes(std::move(contraintes_recherche)),
      niveaux_souhaites(std::move(souhaites)),
      nb_niveaux_max(std::move(nb_max)),
      etablissement(std::move(etablissement_recherche)),
      matiere(std::move(matiere_recherche)),
      etat(contexte.etat ? *contexte.etat : moteur::copie_independante(moteur::etat())),
      enseignants(etat.enseignants),
      niveaux(etat.niveaux),
      data(dans_etat(etat, rapports::horaires_du_moteur)),
      vue(contexte.repris ? contexte.repris->vue
                          : moteur::VueSolutions(std::move(solutions_recherche))),
      dialogues_(dialogues),
      statut_(std::move(contexte.statut)),
      compte_exact_(std::move(contexte.compte_exact)),
      dossier_exports_(std::move(contexte.dossier)) {
    setWindowTitle(titre_fenetre(etablissement, matiere));
    resize(1100, 650);
    setMinimumSize(900, 500);
    style::tenir_dans_l_ecran(this);
    setModal(true);
    tache = new TacheMoteur(this);
    // Has to exist before creer_widgets, which puts it in the layout, places its label_impossibles
    // under the table and, through afficher_solution, has it mark the wishes.
    criteres_tri = new TriResultats(*this, dialogues_, std::move(contexte.voeux));
    if (contexte.repris) criteres_tri->reference->reprendre(contexte.repris->reference);
    creer_widgets();
    // Comes after creer_widgets, which has already shown solution 0 when the list is not empty;
    // the index kept from the earlier window then takes over.
    if (contexte.repris) reprendre(contexte.repris->index);
    mettre_a_jour_navigation();
    calculer_synthese();
}

// The order of creation matters. creer_detail ends by showing the first solution, which writes
// into entry_index and enables or disables the navigation buttons, so creer_navigation has to run
// before it. The pieces are nested in layouts, and the stretch factors give the detail three parts
// of the width and the synthesis two.
void FenetreResultats::creer_widgets() {
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(10, 5, 10, 10);
    colonne->addLayout(creer_bande_titre());
    auto* navigation = new QHBoxLayout;
    navigation->addLayout(creer_navigation(), 1);
    navigation->addLayout(creer_tri());
    colonne->addLayout(navigation);
    colonne->addWidget(criteres_tri);
    // The synthesis beside the detail of the solution.
    auto* centre = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(creer_detail(), 1);
    // Created before creer_boutons, which connects the spreadsheet button to this object.
    retenues = new RetenuesResultats(*this, dialogues_);
    gauche->addWidget(retenues);
    centre->addLayout(gauche, 3);
    centre->addWidget(creer_synthese(), 2);
    colonne->addLayout(centre, 1);
    colonne->addLayout(creer_boutons());
}

QLayout* FenetreResultats::creer_bande_titre() {
    auto* bande = new QHBoxLayout;
    bande->setContentsMargins(0, 5, 0, 5);
    label_titre = new LibelleTitre;
    label_titre->setFont(style::police(12, true));
    afficher_titre();
    bande->addWidget(label_titre);
    label_limite = new QLabel(textes::depuis_utf8(" (affichage des ") +
                              QString::number(MAX_AFFICHEES) + textes::depuis_utf8(" premières)"));
    label_limite->setFont(style::police(10, false, true));
    bande->addWidget(label_limite);
    bande->addStretch(1);
    btn_compte_exact = bouton_de_bande(bande, "Calculer le nombre exact", this,
                                       &FenetreResultats::calculer_compte_exact);
    btn_compte_exact->setToolTip(textes::depuis_utf8(
        "Compte toutes les solutions : cela peut prendre du temps (bouton « Annuler »)."));
    // Runs while the navigation widgets do not exist yet; afficher_portee skips those still null
    // and sets only the title, the limit note and the exact count button.
    afficher_portee();
    return bande;
}

// "{n} solution(s) trouvée(s)", the count with all its digits up to CHIFFRES_LISIBLES and
// rounded beyond, or
// beyond the exact count its estimate; with pins, the pinned set's count and the whole's, grouped
// by three
// ("1 204 solution(s) sur 26 772"). The school and subject give way when the window is narrow.
void FenetreResultats::afficher_titre() {
    const QString debut = textes::depuis_utf8(prefixe(etablissement, matiere));
    QString compte, exact;
    // The title's count is taken from the whole list, not from the view: vue.size() covers only
    // the solutions that satisfy the pins, and serves below as the first of the two numbers.
    const moteur::ListeSolutions& toutes = vue.toutes();
    const moteur::Nombre nb_solutions = toutes.size();
    // Beyond the exact count the solutions listed are the first ones found.
    if (!toutes.exacte()) {
        compte = textes::depuis_utf8(nombres::compte_hors_de_portee(toutes.estimation()));
    } else if (vue.fixations().empty()) {
        compte =
            textes::depuis_utf8(textes::compte_court(nb_solutions) + " solution(s) trouvée(s)");
        // The exact text is filled in only when the short form has been rounded; otherwise it
        // stays empty, as the count shown already has all its digits.
        if (nombres::compte_arrondi(nb_solutions))
            exact = textes::depuis_utf8(nombres::entier(nb_solutions) + " solution(s) trouvée(s)");
    } else {
        compte = textes::depuis_utf8(nombres::compte_lisible(vue.size()) + " solution(s) sur " +
                                     nombres::compte_lisible(nb_solutions));
        // Only the whole count is tested. The pinned set is part of the whole and so cannot be
        // larger, and both numbers are then written out in full together.
        if (nombres::compte_arrondi(nb_solutions))
            exact = textes::depuis_utf8(nombres::entier(vue.size()) + " solution(s) sur " +
                                        nombres::entier(nb_solutions));
    }
    label_titre->definir(debut, compte, exact);
}

QLayout* FenetreResultats::creer_navigation() {
    auto* bande = new QHBoxLayout;
    bande->setContentsMargins(0, 5, 0, 5);
    bande->setSpacing(4);
    const auto bouton = [&](const char* texte, void (FenetreResultats::*action)()) {
        return bouton_de_bande(bande, texte, this, action);
    };
    btn_premier = bouton("◀◀ Premier", &FenetreResultats::aller_premier);
    btn_precedent = bouton("◀ Précédent", &FenetreResultats::aller_precedent);
    // The arrows from a text font: they grey out with the button instead of staying orange.
    for (auto* fleche : {btn_premier, btn_precedent}) fleche->setFont(style::police_fleches(10));
    bande->addSpacing(6);
    bande->addWidget(new QLabel(QStringLiteral("Solution")));
    bande->addSpacing(6);
    entry_index = new QLineEdit(QStringLiteral("1"));
    // Room for five digits in the field's own font, plus 12 pixels for its frame and margins.
    entry_index->setFixedWidth(entry_index->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 5 +
                               12);
    bande->addWidget(entry_index);
    label_total = new QLabel(QStringLiteral("/ ") + QString::number(solutions_affichees()));
    bande->addWidget(label_total);
    btn_aller = bouton("Aller", &FenetreResultats::aller_index);
    btn_suivant = bouton("Suivant ▶", &FenetreResultats::aller_suivant);
    btn_dernier = bouton("Dernier ▶▶", &FenetreResultats::aller_dernier);
    for (auto* fleche : {btn_suivant, btn_dernier}) fleche->setFont(style::police_fleches(10));
    bande->addStretch(1);
    return bande;
}

// The order is that of niveaux; the table's level columns start at column 1 and follow it, and
// ajuster_colonnes_detail relies on this when it fits the headers.
QStringList FenetreResultats::noms_niveaux() const {
    QStringList noms;
    for (const auto& niveau : niveaux) noms << textes::depuis_utf8(niveau);
    return noms;
}

QWidget* FenetreResultats::creer_detail() {
    auto* cadre = new QGroupBox(textes::depuis_utf8("Détail de la solution"));
    auto* disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(10, 10, 10, 10);
    // One column for the name, one for each level, then the total and the number of levels: four
    // levels give seven columns. afficher_solution fills its cells in this same order, and
    // ajuster_colonnes_detail finds the last two by counting from the end.
    QStringList colonnes{QStringLiteral("Enseignant")};
    colonnes << noms_niveaux() << QStringLiteral("Total") << QStringLiteral("NbNiv");
    tree = new QTreeWidget;
    tree->setColumnCount(colonnes.size());
    tree->setHeaderLabels(colonnes);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // Kept visible even for a short list, so the width the columns share does not change with the
    // number of teachers.
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->header()->setStretchLastSection(false);
    style::partager_colonnes(tree);
    // The filter is on the viewport, as its width is what the columns share; eventFilter then
    // recomputes them at each resize.
    tree->viewport()->installEventFilter(this);
    // Keeps at least about eight rows in sight below the header, each counted as the font's height
    // plus 6 pixels.
    tree->setMinimumHeight(tree->header()->sizeHint().height() +
                           8 * (tree->fontMetrics().height() + 6));
    disposition->addWidget(tree);
    label_critere = new QLabel;
    label_critere->setFont(style::police(9, false, true));
    label_critere->hide();
    disposition->addWidget(label_critere);
    disposition->addWidget(criteres_tri->label_impossibles);
    // With no solution the table stays empty; the constructor then sets the navigation itself,
    // since afficher_solution has not run.
    if (!vue.liste().empty()) afficher_solution(0);
    return cadre;
}

QLayout* FenetreResultats::creer_boutons() {
    auto* bande = new QHBoxLayout;
    bande->setContentsMargins(0, 10, 0, 0);
    bande->setSpacing(10);
    const auto bouton = [&](const char* texte, void (FenetreResultats::*action)()) {
        return bouton_de_bande(bande, texte, this, action);
    };
    bouton("📄 Exporter TXT", &FenetreResultats::exporter_txt);
    bouton("📊 Exporter CSV", &FenetreResultats::exporter_csv);
    bouton("📑 Exporter PDF", &FenetreResultats::exporter_pdf);
    // Calls the helper directly because the receiver is retenues, whereas the lambda above ties
    // its buttons to this window.
    btn_tableur = bouton_de_bande(bande, "📗 Exporter tableur", retenues,
                                  &RetenuesResultats::exporter_tableur);
    bouton("📋 Copier", &FenetreResultats::copier);
    auto* imprimer = bouton("🖨️ Imprimer", &FenetreResultats::imprimer);
    // Its emoji sits higher in the emoji font than the others: the same height keeps the row
    // of buttons even.
    imprimer->setFixedHeight(bande->itemAt(0)->widget()->sizeHint().height());
    // Gives Ctrl+P the same effect as the button. The action has to be added to the window for its
    // shortcut to work, since no menu carries it.
    auto* raccourci_impression = new QAction(this);
    raccourci_impression->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(raccourci_impression, &QAction::triggered, this, &FenetreResultats::imprimer);
    addAction(raccourci_impression);
    bande->addStretch(1);
    bouton_de_bande(bande, "❌ Fermer", this, &FenetreResultats::close);
    return bande;
}

// An empty list gives an empty solution instead of an access out of range, so the copy still
// produces a table, with zeros. index_actuel counts from 0 in the view's list, while the field
// shows it from 1.
moteur::Solution FenetreResultats::solution_affichee() const {
    if (vue.liste().empty()) return {};
    return vue.liste()[static_cast<std::uint64_t>(index_actuel)];
}

// The number of solutions the window lets the user reach: for an exact view, the smaller of its
// size and MAX_AFFICHEES. The size can be far larger than a machine integer, so it is converted
// only once it is known to be small.
std::int64_t FenetreResultats::solutions_affichees(const moteur::VueSolutions& vue) {
    const moteur::Nombre taille = vue.size();
    // Beyond the exact count, the size is the number found so far, a few hundred at most.
    if (!vue.exacte() || taille < MAX_AFFICHEES) return static_cast<std::int64_t>(taille.get_ui());
    return static_cast<std::int64_t>(MAX_AFFICHEES);
}

// Tells whether a solution can be shown, and may extend the list while doing so: the method is
// const, yet after a call that went as far as existe, the size and exactness of the view can
// differ. Callers should read them again afterwards.
bool FenetreResultats::peut_afficher(std::int64_t idx) const {
    // Tested first because the index is cast to unsigned further down, where -1 would become an
    // enormous position to search for.
    if (idx < 0) return false;
    if (idx < solutions_affichees()) return true;
    // Beyond those found, the depth-first search looks for the next one (most often at once);
    // it may find there is none, and the list is then complete.
    if (vue.exacte()) return false;
    // Keeps the busy cursor until the method returns, as the search runs here on the GUI thread.
    const CurseurOccupe curseur;
    return vue.liste().existe(static_cast<std::uint64_t>(idx));
}

void FenetreResultats::afficher_solution(std::int64_t idx) {
    if (!peut_afficher(idx)) {
        // The shown solution stays in place, but the buttons still need refreshing: the failed
        // attempt may have established that the list is complete, and the window then passes to
        // the mode with a total and a last solution.
        mettre_a_jour_navigation();
        return;
    }
    // Set before anything is drawn, because solution_affichee and afficher_critere read it rather
    // than idx.
    index_actuel = idx;
    entry_index->setText(QString::number(idx + 1));
    tree->clear();
    // The detail is worked out with the window's own state in force, so its hours are those of the
    // search and not whatever the engine holds now.
    const auto detail = dans_etat(etat, [&] {
        return rapports::detail_solution(solution_affichee(), enseignants, niveaux, data);
    });
    for (const auto& teneur : detail.lignes) {
        QStringList cellules{textes::depuis_utf8(teneur.nom)};
        for (const std::int64_t groupes : teneur.groupes) cellules << QString::number(groupes);
        cellules << textes::depuis_utf8(rapports::texte_total(teneur))
                 << QString::number(teneur.nb_niveaux);
        auto* ligne = new QTreeWidgetItem(tree, cellules);
        for (int i = 0; i < cellules.size(); ++i) ligne->setTextAlignment(i, Qt::AlignCenter);
    }
    criteres_tri->marquer_voeux(*tree, solution_affichee(), niveaux);
    // Follows the filling of the rows and the marking of wishes, since the widths needed by the
    // last two columns depend on their contents.
    ajuster_colonnes_detail();
    afficher_critere();
    mettre_a_jour_navigation();
}

void FenetreResultats::ajuster_colonnes_detail() {
    // The total and the number of levels are shared equally with the levels, unless that share
    // would cut them (the total with its mark, many levels): then as wide as their contents,
    // and the others share what is left. A level's name goes on two lines when its share would
    // cut it.
    auto* entete = tree->header();
    // Index of the total's column, with the number of levels right after it. Seven columns give 5
    // here; columns 1 to 4 are the levels.
    const int total = tree->columnCount() - 2;
    struct Colonne {
        int indice, besoin;
        bool a_sa_mesure;
    };
    std::array<Colonne, 2> colonnes{};
    // The width needed is the larger of the cells' and the header's. The cast to the base class is
    // there because QTreeView makes its own sizeHintForColumn protected.
    for (int i = 0; i < 2; ++i)
        colonnes[i] = {total + i,
                       std::max(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(total + i),
                                entete->sectionSizeHint(total + i)),
                       false};
    int reste = tree->viewport()->width() - entete->sectionSize(0);
    // The levels plus the two last columns: with total at 5, four levels and two more make 6. The
    // name column is already taken off the width.
    int partageantes = total + 1;
    // Repeated because taking one column out shrinks the share of the others. With 600 pixels for
    // 6 columns the share is 100: a total needing 96 fits, but a level count needing 130 does not,
    // leaving 470 for 5, or 94 each. The second pass then finds that 96 no longer fits and leaves
    // 374 for 4, or 93 each. The third pass changes nothing and ends the loop.
    for (bool change = true; change;) {
        change = false;
        for (Colonne& c : colonnes)
            if (!c.a_sa_mesure && c.besoin > reste / partageantes) {
                c.a_sa_mesure = change = true;
                reste -= c.besoin;
                --partageantes;
            }
    }
    entetes_niveaux::ajuster(*entete, 1, noms_niveaux(), reste / partageantes);
    for (const Colonne& c : colonnes)
        entete->setSectionResizeMode(
            c.indice, c.a_sa_mesure ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
}

// Both tables are tested for null because resize events can arrive while the window is still being
// built. The event is only observed: it goes on to the base class, so the viewports still handle
// their own resizing.
bool FenetreResultats::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::Resize) {
        if (tree && objet == tree->viewport()) ajuster_colonnes_detail();
        if (table_synthese && objet == table_synthese->viewport()) ajuster_entetes_synthese();
    }
    return QDialog::eventFilter(objet, evenement);
}

// An empty text hides the label, so it takes no room under the table when there is nothing to say.
void FenetreResultats::afficher_critere() {
    const std::string texte =
        aides_synthese::texte_critere(vue, static_cast<std::uint64_t>(index_actuel));
    label_critere->setText(textes::depuis_utf8(texte));
    label_critere->setVisible(!texte.empty());
}

void FenetreResultats::mettre_a_jour_navigation() {
    afficher_portee();
    // Beyond the exact count there may be more than those found: "Suivant" looks for the next.
    const bool parcours = !vue.exacte();
    btn_premier->setEnabled(index_actuel > 0);
    btn_precedent->setEnabled(index_actuel > 0);
    // With an exact count of 12 the button goes off at index 11; with no solution the comparison
    // is 0 < -1, so it is off too. Without an exact count it stays on even at the last solution
    // found, and afficher_solution turns it off if the search finds no other.
    btn_suivant->setEnabled(parcours || index_actuel < solutions_affichees() - 1);
    btn_dernier->setEnabled(!parcours && index_actuel < solutions_affichees() - 1);
    btn_aller->setEnabled(!parcours);
}

// Called from creer_bande_titre before the other widgets are made, hence the null tests; they
// require these pointers to start out null.
void FenetreResultats::afficher_portee() {
    // Without a known number, neither a number to jump to nor a last solution: the solution's
    // number is shown, not typed.
    const bool parcours = !vue.exacte();
    for (QWidget* saisie : std::initializer_list<QWidget*>{btn_aller, btn_dernier, label_total})
        if (saisie) saisie->setVisible(!parcours);
    if (entry_index) entry_index->setReadOnly(parcours);
    if (label_total)
        label_total->setText(QStringLiteral("/ ") + QString::number(solutions_affichees()));
    // About the view, so the note disappears when pins bring the number down to MAX_AFFICHEES or
    // less. The exact count button below depends on the whole list instead, whatever the pins.
    if (label_limite) label_limite->setVisible(vue.exacte() && vue.size() > MAX_AFFICHEES);
    if (btn_compte_exact) btn_compte_exact->setVisible(!vue.toutes().exacte());
    if (label_titre) afficher_titre();
}

// None of these four checks its bounds: peut_afficher refuses a negative index, which covers going
// back from the first solution and asking for the last of an empty list.
void FenetreResultats::aller_premier() { afficher_solution(0); }
void FenetreResultats::aller_precedent() { afficher_solution(index_actuel - 1); }
void FenetreResultats::aller_suivant() { afficher_solution(index_actuel + 1); }
// Goes to the last solution within the display limit, which for a list longer than MAX_AFFICHEES
// is not the last one of the list.
void FenetreResultats::aller_dernier() { afficher_solution(solutions_affichees() - 1); }

void FenetreResultats::aller_index() {
    if (!vue.exacte()) return;
    const std::string texte = textes::vers_utf8(entry_index->text());
    const auto n = nombres::lire_entier(texte);
    // A whole number beyond 64 bits is a number out of range, not an unreadable text.
    if (!n && !nombres::forme_entiere(texte)) {
        dialogues_.avertissement(this, QStringLiteral("Attention"),
                                 QStringLiteral("Veuillez entrer un nombre valide."));
        return;
    }
    // The user counts from 1: typing 3 shows index 2. An entry of 0, or a whole number too long
    // for 64 bits, falls through to the range message, while "abc" has already been answered as
    // not a number.
    if (n && *n >= 1 && *n <= solutions_affichees()) {
        afficher_solution(*n - 1);
        return;
    }
    dialogues_.avertissement(this, QStringLiteral("Attention"),
                             textes::depuis_utf8("Index invalide (1 à ") +
                                 QString::number(solutions_affichees()) + QStringLiteral(")"));
}

// moteur::total_heures is given only the assignment, so the hours per level have to come from the
// engine state in force; running the whole text inside etat makes them those of the search.
QString FenetreResultats::texte_copie() const {
    return dans_etat(etat, [this] { return texte_copie_de_la_recherche(); });
}

// Rows follow the window's list of teachers rather than the solution, so a teacher without any
// assignment still gets a line, with 0 for each level. Each cell is followed by a tab to line up
// with the header: two levels give five columns when pasted into a spreadsheet.
QString FenetreResultats::texte_copie_de_la_recherche() const {
    std::string texte = prefixe(etablissement, matiere) + "Solution\n\nEnseignant";
    for (const auto& niveau : niveaux) texte += "\t" + niveau;
    texte += "\tTotal\tNbNiv\n" + std::string(60, '-') + "\n";
    const moteur::Solution solution = solution_affichee();
    for (const auto& nom : enseignants) {
        const moteur::AffectationEnseignant* trouvee = solution.chercher(nom);
        const moteur::AffectationEnseignant grp =
            trouvee ? *trouvee : moteur::AffectationEnseignant{};
        texte += nom + "\t";
        for (const auto& niveau : niveaux) texte += std::to_string(nombre_de(grp, niveau)) + "\t";
        texte += nombres::une_decimale(moteur::total_heures(grp)) + "h\t" +
                 std::to_string(moteur::nb_niveaux_utilises(grp)) + "\n";
    }
    return textes::depuis_utf8(texte);
}

void FenetreResultats::copier() {
    QClipboard* presse_papiers = QGuiApplication::clipboard();
    // Emptied before the text is built: if that fails, the clipboard holds nothing rather than an
    // older content that could be taken for the solution.
    presse_papiers->clear();
    try {
        presse_papiers->setText(texte_copie());
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(this, QStringLiteral("Erreur"), textes::depuis_utf8(erreur.what()));
        return;
    }
    dialogues_.information(this, textes::depuis_utf8("Copié"),
                           textes::depuis_utf8("La solution a été copiée dans le presse-papiers."));
}

// Gives nothing when the user leaves the dialog without a file, and the callers then stop without
// a message. The extension is passed without its dot, which is added here for the dialog.
std::optional<std::filesystem::path> FenetreResultats::choisir_export(const char* extension,
                                                                      const QString& titre,
                                                                      const QString& libelle_type,
                                                                      const QString& motif) {
    const QString nom_defaut = textes::depuis_utf8(nom_propose(extension));
    const auto choix = dialogues_.fichier_a_enregistrer(
        this, titre,
        {{libelle_type, motif}, {QStringLiteral("Tous les fichiers"), QStringLiteral("*.*")}},
        QStringLiteral(".") + QLatin1String(extension), nom_defaut, dossier_exports_);
    if (!choix) return std::nullopt;
    return textes::chemin_depuis(*choix);
}

void FenetreResultats::annoncer_export(const std::filesystem::path& chemin) {
    dialogues_.information(
        this, textes::depuis_utf8("Export terminé"),
        textes::depuis_utf8("Export terminé : " + document::nom_fichier(chemin)));
}

// Takes the base exception type because it serves both the errors caught here as moteur::Erreur
// and those the job hands back as std::exception.
void FenetreResultats::echec_export(const std::exception& erreur) {
    dialogues_.erreur(
        this, QStringLiteral("Erreur"),
        textes::depuis_utf8(std::string("Erreur lors de l'export : ") + erreur.what()));
}

// Runs in three steps: the file is chosen first, the job then renders the report into memory, and
// the function it returns writes the file. Only the view and the engine state are copied; the
// renderers read the constraints, school and subject through this window while the job runs, so
// those fields must not change during an export.
void FenetreResultats::exporter_rapport(const char* extension, const QString& titre,
                                        const QString& libelle_type, const QString& motif,
                                        Rendu rendre) {
    if (tache->en_cours()) return;
    const auto chemin = choisir_export(extension, titre, libelle_type, motif);
    if (!chemin) return;
    // The report is rendered from copies (of the view and of the search's engine state) off the
    // GUI thread; it is written here, so that a cancelled export writes nothing.
    auto copie_vue = std::make_shared<const moteur::VueSolutions>(vue);
    auto copie_etat = std::make_shared<moteur::EtatMoteur>(etat);
    auto travail = [this, chemin = *chemin, copie_vue, copie_etat,
                    rendre = std::move(rendre)](const Avancement&) -> TacheMoteur::Suite {
        // Has to live until rendre has finished, since the renderer works out its hours from the
        // engine state in force.
        const moteur::EtatLocal local(*copie_etat);
        std::ostringstream flux;
        rendre(flux, *copie_vue);
        // The text is held by a shared pointer, so copying this function does not copy a report
        // that may be large.
        return [this, chemin, contenu = std::make_shared<const std::string>(flux.str())] {
            try {
                document::ecrire_atomiquement(chemin, [&](std::ostream& sortie) {
                    sortie.write(contenu->data(), static_cast<std::streamsize>(contenu->size()));
                });
                annoncer_export(chemin);
            } catch (const moteur::Erreur& erreur) {
                echec_export(erreur);
            }
        };
    };
    tache->lancer(
        textes::depuis_utf8("Export des répartitions…"), std::move(travail),
        [this] { annoncer_annulation(); },
        [this](const std::exception& erreur) { echec_export(erreur); });
}

void FenetreResultats::exporter_txt() {
    exporter_rapport("txt", QStringLiteral("Exporter en TXT"), QStringLiteral("Fichiers texte"),
                     QStringLiteral("*.txt"),
                     [this](std::ostream& flux, const moteur::VueSolutions& copie) {
                         rapports::ecrire_texte_vue(flux, copie, contraintes, niveaux_souhaites,
                                                    nb_niveaux_max, etablissement, matiere);
                     });
}

void FenetreResultats::exporter_csv() {
    exporter_rapport("csv", QStringLiteral("Exporter en CSV"), QStringLiteral("Fichiers CSV"),
                     QStringLiteral("*.csv"),
                     [this](std::ostream& flux, const moteur::VueSolutions& copie) {
                         rapports::ecrire_csv_vue(flux, copie, contraintes, niveaux_souhaites,
                                                  nb_niveaux_max, etablissement, matiere);
                     });
}

std::string FenetreResultats::nom_propose(const char* extension) const {
    // A PDF holds the solution shown: its number goes into the name.
    if (std::string_view(extension) == "pdf")
        return rapports::nom_fichier_pdf("solution " + nombres::entier(index_actuel + 1), matiere);
    return rapports::get_nom_fichier_defaut(extension, matiere);
}

// Hands over the view's whole list and selects one solution in it by position: at index_actuel 4,
// premier is 4 and nombre is 1, so the fifth solution alone is laid out. The number the user sees
// is therefore one more than premier.
impression::Repartitions FenetreResultats::repartition_affichee() const {
    impression::Repartitions repartitions;
    repartitions.etablissement = etablissement;
    repartitions.matiere = matiere;
    repartitions.date = impression::date_impression();
    repartitions.mention = rapports::mention_en_une_ligne(vue);
    repartitions.solutions = vue.liste();
    repartitions.premier = static_cast<std::uint64_t>(index_actuel);
    repartitions.nombre = 1;
    repartitions.enseignants = enseignants;
    repartitions.niveaux = niveaux;
    repartitions.horaires = data;
    return repartitions;
}

void FenetreResultats::exporter_pdf() {
    // One page: written at once.
    const auto chemin = choisir_export("pdf", QStringLiteral("Exporter en PDF"),
                                       QStringLiteral("Fichiers PDF"), QStringLiteral("*.pdf"));
    if (!chemin) return;
    try {
        // The data is gathered and the file written within the same call, both with the search's
        // state in force.
        dans_etat(etat, [&] { impression::sauvegarder_pdf(*chemin, repartition_affichee()); });
        annoncer_export(*chemin);
    } catch (const moteur::Erreur& erreur) {
        echec_export(erreur);
    }
}

void FenetreResultats::imprimer() {
    if (vue.liste().empty()) return;
    const impression::Repartitions repartitions = repartition_affichee();
    QPrinter imprimante(QPrinter::HighResolution);
    // The name a print to file proposes: the PDF export's, without its extension.
    const std::string nom = nom_propose("pdf");
    // Takes off the four characters of ".pdf", so nom_propose must keep ending its PDF names with
    // that extension.
    imprimante.setDocName(textes::depuis_utf8(nom.substr(0, nom.size() - 4)));
    try {
        // The page is set up before the dialog opens, so the dialog starts from that layout, and
        // painting waits until the user accepts. The state is put in force separately for each
        // step and not while the dialog is open.
        dans_etat(etat, [&] { impression::mettre_en_page(imprimante, repartitions); });
        if (!dialogues_.dialogue_impression(this, imprimante)) return;
        dans_etat(etat, [&] { impression::peindre(imprimante, repartitions); });
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(
            this, QStringLiteral("Erreur"),
            textes::depuis_utf8(std::string("Erreur lors de l'impression : ") + erreur.what()));
    }
}

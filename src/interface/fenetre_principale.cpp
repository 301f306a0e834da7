/*
 * Shows the department held by the engine as two tables, levels and teachers, and leads from there
 * to the constraints and results windows. A document is read from disk, loaded into the global
 * engine state, copied into the window's own tables and then displayed; the repaint reads the
 * engine state, not those copies. A search hands its outcome to set_solutions, which stores it
 * with a snapshot of the state it ran on and enables the results button. Loading another file
 * drops that outcome. A second snapshot, taken at each load, lets unsaved changes be undone.
 */
#include "interface/fenetre_principale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/entete.h"
#include "document/preferences.h"
#include "interface/carnet_retenues.h"
#include "interface/dialogues.h"
#include "interface/fenetre_contraintes.h"
#include "interface/liste_retenues.h"
#include "interface/ouverture_fenetres.h"
#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace {

// The table is built without a parent: the caller must put it in a layout, which gives it an
// owner. Uniform row heights also let hauteur_pour measure the first row and multiply.
QTreeWidget* creer_table(const QStringList& colonnes) {
    auto* table = new QTreeWidget;
    table->setColumnCount(colonnes.size());
    table->setHeaderLabels(colonnes);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* entete = table->header();
    entete->setDefaultAlignment(Qt::AlignCenter);
    entete->setSectionsMovable(false);
    style::partager_colonnes(table);
    return table;
}

void ajouter_ligne(QTreeWidget* table, const QStringList& cellules) {
    // Constructing the item with the table as parent appends it as the last row and gives the
    // table ownership, so nothing has to be deleted here.
    auto* ligne = new QTreeWidgetItem(table, cellules);
    for (int i = 0; i < cellules.size(); ++i) ligne->setTextAlignment(i, Qt::AlignCenter);
}

// Height of a table that shows `lignes` rows under its heading: the height of its first row
// when it has one, an estimate from the font otherwise.
int hauteur_pour(QTreeWidget* table, int lignes) {
    const int ligne = table->topLevelItemCount() > 0 ? table->sizeHintForRow(0)
                                                     : table->fontMetrics().height() + 6;
    // Heading, rows, frame at top and bottom, and two spare pixels. With a heading of 24, rows of
    // 20, a frame of 1 and 6 rows: 24 + 120 + 2 + 2 = 148.
    return table->header()->sizeHint().height() + lignes * ligne + 2 * table->frameWidth() + 2;
}

}  // namespace

// The widgets are created before the first load, because loading fills the tables, writes to the
// status label and hands the document to carnet_retenues, all through pointers that creer_widgets
// sets.
FenetrePrincipale::FenetrePrincipale(Dialogues& dialogues,
                                     std::vector<std::filesystem::path> chemins_possibles,
                                     QWidget* parent)
    : QMainWindow(parent), dialogues_(dialogues), chemins_possibles_(std::move(chemins_possibles)) {
    resize(1000, 780);
    setMinimumSize(800, 680);
    style::tenir_dans_l_ecran(this);
    creer_widgets();
    charger_preferences_defaut();
}

void FenetrePrincipale::creer_widgets() {
    style::configurer_styles();
    creer_menus();
    // Must come before the list below, which is built on *carnet_retenues, and before any document
    // is loaded, since prendre_entete uses it too.
    creer_carnet_retenues();

    auto* centre = new QWidget(this);
    auto* colonne = new QVBoxLayout(centre);
    colonne->setContentsMargins(0, 5, 0, 0);
    colonne->setSpacing(0);

    auto* cadre_niveaux = creer_cadre_niveaux();
    auto* cadre_enseignants = creer_cadre_enseignants();

    label_info = new QLabel(textes::depuis_utf8("Chargement des données..."));
    label_info->setFont(style::police(9, false, true));
    auto* ligne_info = new QHBoxLayout;
    ligne_info->setContentsMargins(10, 5, 10, 5);
    ligne_info->addWidget(label_info);

    auto* credit = new QLabel(QString());
    credit->setFont(style::police(8, false, true));
    credit->setAlignment(Qt::AlignCenter);
    style::couleur_texte(credit, QStringLiteral("gray"));

    // A plain label at the bottom of the column, not the status bar of QMainWindow: text goes
    // through setText and stays until it is replaced.
    statusbar = new QLabel(textes::depuis_utf8("Prêt"));
    statusbar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusbar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* marge_niveaux = new QVBoxLayout;
    marge_niveaux->setContentsMargins(10, 5, 10, 5);
    marge_niveaux->addWidget(cadre_niveaux);
    auto* marge_enseignants = new QVBoxLayout;
    marge_enseignants->setContentsMargins(10, 5, 10, 5);
    marge_enseignants->addWidget(cadre_enseignants);
    liste_retenues = new ListeRetenues(*carnet_retenues);
    marge_enseignants->addWidget(liste_retenues);

    colonne->addLayout(marge_niveaux);
    // The stretch of 1 gives the spare height to the teachers' part; the levels table has a fixed
    // height that follows its rows.
    colonne->addLayout(marge_enseignants, 1);
    colonne->addLayout(ligne_info);
    colonne->addWidget(creer_boutons());
    colonne->addSpacing(2);
    colonne->addWidget(credit);
    colonne->addSpacing(2);
    colonne->addWidget(statusbar);
    setCentralWidget(centre);
}

void FenetrePrincipale::creer_carnet_retenues() {
    carnet_retenues = new CarnetRetenues(this);
    // The callback reads the field each time it is called, so it gives the current file even after
    // another one has been loaded or saved.
    carnet_retenues->fichier = [this] { return fichier_preferences; };
    // The department went into a file chosen from the results window: it is the current one.
    connect(carnet_retenues, &CarnetRetenues::nouveau_fichier, this,
            [this](const std::filesystem::path& chemin) {
                fichier_preferences = chemin;
                afficher_statut(textes::depuis_utf8("✅ Préférences sauvegardées dans ") +
                                textes::depuis_utf8(document::nom_fichier(chemin)));
            });
}

void FenetrePrincipale::creer_menus() {
    auto* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->addAction(textes::depuis_utf8("📂 Charger des préférences..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O), this,
                       &FenetrePrincipale::ouvrir_preferences);
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("Saisir les contraintes"), this,
                       &FenetrePrincipale::ouvrir_contraintes);
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                       &FenetrePrincipale::quitter);
    auto* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
    aide->addAction(textes::depuis_utf8("À propos"), this, &FenetrePrincipale::a_propos);
}

QWidget* FenetrePrincipale::creer_cadre_niveaux() {
    auto* cadre = new QGroupBox(textes::depuis_utf8("📊 Niveaux"));
    auto* disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(10, 10, 10, 10);
    tree_niveaux = creer_table({QStringLiteral("Niveau"), QStringLiteral("Heures"),
                                QStringLiteral("Groupes"), QStringLiteral("Max/enseignant")});
    tree_niveaux->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_niveaux->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disposition->addWidget(tree_niveaux);
    return cadre;
}

QWidget* FenetrePrincipale::creer_cadre_enseignants() {
    auto* cadre = new QGroupBox(textes::depuis_utf8("👨‍🏫 Enseignants"));
    auto* disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(10, 10, 10, 10);
    tree_ens = creer_table({QStringLiteral("Nom"), QStringLiteral("Horaire"),
                            textes::depuis_utf8("Contrainte répartition")});
    tree_ens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The table is still empty here, so the height comes from the font estimate. With a font
    // height of 15, each of the 6 rows counts for 21 pixels.
    tree_ens->setMinimumHeight(hauteur_pour(tree_ens, 6));
    disposition->addWidget(tree_ens);
    return cadre;
}

QWidget* FenetrePrincipale::creer_boutons() {
    auto* rangee = new QWidget;
    auto* disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(10, 10, 10, 10);
    disposition->setSpacing(10);

    auto* contraintes = new QPushButton(textes::depuis_utf8("📝 Saisir les contraintes"));
    style::style_primaire(contraintes);
    connect(contraintes, &QPushButton::clicked, this, &FenetrePrincipale::ouvrir_contraintes);
    btn_resultats = new QPushButton(textes::depuis_utf8("📊 Voir les résultats"));
    // Stays disabled until annoncer_solutions receives a non-empty list; an empty result or a
    // newly loaded file disables it again.
    btn_resultats->setEnabled(false);
    connect(btn_resultats, &QPushButton::clicked, this, &FenetrePrincipale::ouvrir_resultats);
    auto* charger = new QPushButton(textes::depuis_utf8("📂 Charger des préférences"));
    connect(charger, &QPushButton::clicked, this, &FenetrePrincipale::ouvrir_preferences);
    auto* quitter = new QPushButton(textes::depuis_utf8("❌ Quitter"));
    connect(quitter, &QPushButton::clicked, this, &FenetrePrincipale::quitter);

    disposition->addWidget(contraintes);
    disposition->addWidget(btn_resultats);
    disposition->addWidget(charger);
    disposition->addStretch(1);
    disposition->addWidget(quitter);
    return rangee;
}

// Clears the tooltip along with the old text, so the full count left by an earlier search does not
// stay attached to an unrelated message. A caller that wants a tooltip must set it after this
// call.
void FenetrePrincipale::afficher_statut(const QString& texte) {
    statusbar->setText(texte);
    statusbar->setToolTip(QString());
}

// Refreshes only the window's copies of the engine state. The tables on screen change with
// mettre_a_jour_affichage, so code that alters the engine state calls both.
void FenetrePrincipale::mettre_a_jour_donnees() { copier_depuis_moteur(); }

// The title does not follow the fields by itself: call this after changing etablissement or
// matiere.
void FenetrePrincipale::mettre_a_jour_titre() {
    setWindowTitle(textes::titre_principal(etablissement, matiere));
}

// Rebuilds both tables from the engine state. An engine error stops the filling where it occurs:
// the rows already added remain, the rest is missing, and the status line carries the message.
void FenetrePrincipale::mettre_a_jour_affichage() {
    tree_niveaux->clear();
    tree_ens->clear();
    const auto& etat = moteur::etat();
    try {
        std::int64_t total_groupes = 0;
        for (const auto& niveau : etat.niveaux_data) {
            const auto& objet = niveau.objet;
            // A key missing from the level gives an empty cell rather than an error.
            const auto cellule = [&](const char* cle) {
                auto it = objet.find(cle);
                return it == objet.end() ? QString()
                                         : textes::depuis_utf8(nombres::tel_que_tenu(*it));
            };
            ajouter_ligne(tree_niveaux, {cellule("nom"), cellule("heures"), cellule("groupes"),
                                         cellule("max_par_enseignant")});
            // Summed from each level for the "Total" row, independently of nb_total_niveaux, which
            // the label below takes from the engine.
            total_groupes += moteur::groupes_niveau(niveau);
        }
        ajouter_ligne(tree_niveaux, {QStringLiteral("Total"), QString(),
                                     QString::number(total_groupes), QString()});
        // As tall as its rows ("Total" included), up to eight; more scroll.
        tree_niveaux->setFixedHeight(
            hauteur_pour(tree_niveaux, std::min(tree_niveaux->topLevelItemCount(), 8)));

        for (const auto& fiche : etat.enseignants_data)
            ajouter_ligne(tree_ens, {textes::depuis_utf8(fiche->nom),
                                     textes::depuis_utf8(textes::horaire_court(fiche->horaire)),
                                     textes::depuis_utf8(textes::repartition_courte(*fiche))});
        label_info->setText(QStringLiteral("Total niveaux : %1 | Enseignants : %2")
                                .arg(etat.nb_total_niveaux)
                                .arg(etat.enseignants_data.size()));
    } catch (const moteur::Erreur& erreur) {
        afficher_statut(textes::depuis_utf8("⚠️ Erreur d'affichage : ") +
                        textes::depuis_utf8(erreur.what()));
    }
}

// Reads first and loads second, so a file that cannot be read leaves the engine state untouched.
// Errors go to the callers, which report them. The document is returned because the school, the
// subject and the notebook's content are taken from it separately.
moteur::Valeur FenetrePrincipale::charger_fichier(const std::filesystem::path& chemin) {
    moteur::Valeur document = document::lire_fichier(chemin);
    moteur::charger_donnees(document);
    return document;
}

void FenetrePrincipale::prendre_entete(const moteur::Valeur& document) {
    // A key that is absent, or not a text, leaves the field as it was.
    auto entete = document::lire_entete(document);
    if (entete.etablissement) etablissement = std::move(*entete.etablissement);
    if (entete.matiere) matiere = std::move(*entete.matiere);
    carnet_retenues->prendre_du_document(document);
}

// Expects the engine to have loaded the document already. The saved state is recorded first, as
// the reference that revenir_a_l_etat_enregistre goes back to; the header is taken before the
// title, which is built from it.
void FenetrePrincipale::montrer_document(const std::filesystem::path& chemin,
                                         const moteur::Valeur& document) {
    retenir_etat_enregistre();
    mettre_a_jour_donnees();
    prendre_entete(document);
    mettre_a_jour_titre();
    mettre_a_jour_affichage();
    fichier_preferences = chemin;
    afficher_statut(textes::depuis_utf8("✅ Préférences chargées : ") +
                    textes::depuis_utf8(document::nom_fichier(chemin)));
}

// Tries the candidate paths in order and stops at the first that loads. A file that fails does not
// end the search: the next path is tried, and the built-in document serves when none is left.
void FenetrePrincipale::charger_preferences_defaut() {
    for (const auto& chemin : chemins_possibles_) {
        std::error_code code;
        // The overload with an error code does not throw: a path that cannot be examined counts as
        // absent and is skipped.
        if (!std::filesystem::exists(chemin, code)) continue;
        try {
            // The argument is evaluated first, so when loading throws, montrer_document does not
            // run and fichier_preferences keeps its value.
            montrer_document(chemin, charger_fichier(chemin));
            return;
        } catch (const moteur::Erreur& erreur) {
            afficher_statut(textes::depuis_utf8("⚠️ Erreur de chargement : ") +
                            textes::depuis_utf8(erreur.what()));
        }
    }
    creer_donnees_defaut();
}

// Leaves fichier_preferences alone, as these data come from no file. They still become the saved
// state, so undoing changes returns to them.
void FenetrePrincipale::creer_donnees_defaut() {
    moteur::charger_donnees(document::document_defaut());
    retenir_etat_enregistre();
    mettre_a_jour_donnees();
    mettre_a_jour_affichage();
    afficher_statut(textes::depuis_utf8(
        "⚠️ Aucun fichier de préférences - Données par défaut chargées"));
}

void FenetrePrincipale::ouvrir_preferences() {
    // The constraints windows show the loaded department afterwards: their unsaved changes are
    // asked about first.
    const auto fenetres = findChildren<FenetreContraintes*>();
    for (auto* fenetre : fenetres)
        if (!fenetre->accepter_remplacement()) return;
    const auto choix = dialogues_.fichier_a_ouvrir(
        this, textes::depuis_utf8("Charger un fichier de préférences"), types_fichier_preferences(),
        QStringLiteral(".json"), textes::dossier_de(fichier_preferences));
    // No choice means the user closed the dialog: nothing has been loaded or cleared yet.
    if (!choix) return;
    const std::filesystem::path chemin = textes::chemin_depuis(*choix);
    try {
        // A failure leaves through the catch below, before the solutions of the previous
        // department are dropped and before the current file changes.
        const moteur::Valeur document = charger_fichier(chemin);
        // The solutions belong to the department just replaced, so the button, the list, its state
        // snapshot and the choice made in the results go together.
        btn_resultats->setEnabled(false);
        solutions = moteur::ListeSolutions();
        etat_solutions.reset();
        choix_resultats.reset();
        montrer_document(chemin, document);
        for (auto* fenetre : fenetres) fenetre->montrer_document_charge(chemin);
    } catch (const moteur::Erreur& erreur) {
        const QString message = textes::depuis_utf8(erreur.what());
        dialogues_.erreur(this, QStringLiteral("Erreur"),
                          QStringLiteral("Erreur lors du chargement : ") + message);
        afficher_statut(textes::depuis_utf8("❌ Erreur : ") + message);
    }
}

// An independent copy is needed because the state reaches its teacher records through pointers:
// later edits in the engine must not show through in the saved version.
void FenetrePrincipale::retenir_etat_enregistre() {
    etat_enregistre_ = moteur::copie_independante(moteur::etat());
}

void FenetrePrincipale::revenir_a_l_etat_enregistre() {
    // Copies again instead of handing over the saved state itself, so that edits made after this
    // return do not alter it and it can be restored more than once.
    moteur::etat() = moteur::copie_independante(etat_enregistre_);
    mettre_a_jour_donnees();
    mettre_a_jour_affichage();
}

void FenetrePrincipale::ouvrir_contraintes() {
    mettre_a_jour_donnees();
    ouverture_fenetres::ouvrir_contraintes(*this);
}

void FenetrePrincipale::ouvrir_resultats() {
    // The button is disabled without solutions, but the check holds for any other caller of this
    // method too.
    if (solutions.empty()) {
        dialogues_.avertissement(
            this, QStringLiteral("Attention"),
            textes::depuis_utf8("Aucune solution trouvée. Lancez d'abord la recherche."));
        return;
    }
    ouverture_fenetres::ouvrir_resultats(*this);
}

void FenetrePrincipale::quitter() {
    if (fermer_fenetres_contraintes()) QApplication::quit();
}

// Handles the windows one after the other and stops at the first refusal; those already closed by
// then are not reopened. False means that the caller must give up quitting.
bool FenetrePrincipale::fermer_fenetres_contraintes() {
    for (auto* fenetre : findChildren<FenetreContraintes*>())
        if (!fenetre->fermer()) return false;
    return true;
}

void FenetrePrincipale::closeEvent(QCloseEvent* evenement) {
    if (!fermer_fenetres_contraintes()) {
        // Ignoring the event keeps the window open when a constraints window refused to close.
        evenement->ignore();
        return;
    }
    QMainWindow::closeEvent(evenement);
}

void FenetrePrincipale::a_propos() {
    dialogues_.information(this, textes::depuis_utf8("À propos"),
                           textes::depuis_utf8(textes::a_propos("Horalis - v2.1")));
}

// Also called when the search found nothing: the empty list replaces the previous one, and
// annoncer_solutions then disables the button. The constraints are stored before that call, which
// passes them to the notebook.
void FenetrePrincipale::set_solutions(moteur::ListeSolutions nouvelles,
                                      moteur::ContraintesUtilisateur contraintes,
                                      moteur::NiveauxSouhaites souhaites,
                                      moteur::NbNiveauxMax nb_niveaux_max,
                                      std::optional<std::string> etablissement_recherche,
                                      std::optional<std::string> matiere_recherche,
                                      moteur::Voeux voeux) {
    solutions = std::move(nouvelles);
    voeux_solutions = std::move(voeux);
    // What the search saw, for the results window and its reports; a new search starts afresh.
    etat_solutions =
        std::make_shared<const moteur::EtatMoteur>(moteur::copie_independante(moteur::etat()));
    choix_resultats.reset();
    contraintes_utilisateur = std::move(contraintes);
    niveaux_souhaites = std::move(souhaites);
    nb_niveaux_max_utilisateur = std::move(nb_niveaux_max);
    // An absent or empty name keeps the current one, so a search started with a blank school field
    // does not erase the school here.
    if (etablissement_recherche && !etablissement_recherche->empty())
        etablissement = *etablissement_recherche;
    if (matiere_recherche && !matiere_recherche->empty()) matiere = *matiere_recherche;
    mettre_a_jour_titre();
    annoncer_solutions();
}

// Replaces the list alone. The constraints, the state snapshot and the choice made in the results
// stay, since the search they describe is the same.
void FenetrePrincipale::prendre_compte_exact(moteur::ListeSolutions exactes) {
    solutions = std::move(exactes);
    annoncer_solutions();
}

void FenetrePrincipale::annoncer_solutions() {
    // The notebook is checked against the new list even when it is empty, with the constraints
    // that produced it.
    carnet_retenues->verifier(solutions, contraintes_utilisateur, niveaux_souhaites,
                              nb_niveaux_max_utilisateur);
    if (!solutions.empty()) {
        btn_resultats->setEnabled(true);
        // Must precede the tooltip below, because afficher_statut clears it.
        afficher_statut(textes::depuis_utf8("✅ ") + textes::solutions_trouvees(solutions));
        // A rounded count keeps all its digits in the tooltip.
        if (solutions.exacte() && nombres::compte_arrondi(solutions.size()))
            statusbar->setToolTip(
                textes::depuis_utf8(nombres::entier(solutions.size()) + " solution(s) trouvée(s)"));
    } else {
        btn_resultats->setEnabled(false);
        afficher_statut(textes::depuis_utf8("❌ Aucune solution trouvée"));
    }
}

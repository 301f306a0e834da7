// The constraints window: construction, layout, summaries and the scroll area.

#include "interface/fenetre_contraintes.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "document/preferences.h"
#include "interface/entetes_figes.h"
#include "interface/fenetre_principale.h"
#include "interface/style.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;

namespace {

// The widgets made by these helpers start without a parent. The layout they are added to gives
// them one once it is installed on a widget, and that parent then deletes them.
QLabel* etiquette(const char* texte) { return new QLabel(depuis_utf8(texte)); }

QPushButton* bouton(const char* texte) { return new QPushButton(depuis_utf8(texte)); }

// The "➖" buttons: as narrow as their sign (a push button is wide by default).
QPushButton* bouton_moins() {
    auto* moins = bouton("➖");
    // The width follows the font, so a larger one does not cut the sign: a font 16 px high gives
    // 16 * 2 + 8 = 40 px.
    moins->setFixedWidth(moins->fontMetrics().height() * 2 + 8);
    return moins;
}

QGroupBox* cadre(const char* titre) { return new QGroupBox(depuis_utf8(titre)); }

// Places `contenu` with the given outer margins.
QLayout* avec_marges(QWidget* contenu, int horizontal, int vertical) {
    // The layout is returned without an owner; the caller must add it to another layout, as
    // creer_widgets does.
    auto* marges = new QVBoxLayout;
    marges->setContentsMargins(horizontal, vertical, horizontal, vertical);
    marges->addWidget(contenu);
    return marges;
}

// "(aucun fichier chargé)" or "📁 nom.json".
QString texte_fichier(const std::optional<std::filesystem::path>& chemin) {
    if (!chemin) return depuis_utf8("(aucun fichier chargé)");
    return depuis_utf8("📁 " + document::nom_fichier(*chemin));
}

// A record's value as held, or `defaut` when the record lacks the key.
std::string valeur_tenue(const moteur::FicheNiveau& niveau, const char* cle,
                         const std::string& defaut) {
    // A record that is not a JSON object is treated as one without the key, since a lookup by key
    // makes sense on objects alone. A key that is present is never replaced by `defaut`, whatever
    // its value.
    if (!niveau.objet.is_object()) return defaut;
    auto it = niveau.objet.find(cle);
    return it == niveau.objet.end() ? defaut : nombres::tel_que_tenu(*it);
}

}  // namespace

// The order of the steps matters. The engine data and the two names are copied first, because
// creer_widgets fills the fields and lists from them. The modified mark is cleared last, once the
// fillings that may set it are over. As a QObject child of the window, this object is destroyed
// with it.
FenetreContraintes::FenetreContraintes(QMainWindow* fenetre, FenetrePrincipale* principale)
    : QObject(fenetre), parent(fenetre), parent_principal(principale) {
    // "[*]": Qt shows the mark while the window holds unsaved changes.
    parent->setWindowTitle(QStringLiteral("Saisie des contraintes[*]"));
    parent->resize(1300, 800);
    parent->setMinimumSize(1000, 600);
    style::tenir_dans_l_ecran(parent);
    fichier_preferences = parent_principal->fichier_preferences;
    recharger_donnees();
    etablissement = parent_principal->etablissement;
    matiere = parent_principal->matiere;
    tache = new TacheMoteur(parent);
    creer_widgets();
    // Modifications can be followed once the variables are bound to their fields, which
    // creer_widgets has just done. These three are the fields that lie outside the grid.
    suivre_modifications(var_etablissement);
    suivre_modifications(var_matiere);
    suivre_modifications(var_nb_max_niveaux);
    // The close button runs the same command as "❌ Fermer".
    parent->installEventFilter(this);
    if (parent_principal->fichier_preferences) charger_valeurs_depuis_moteur();
    // What the filling wrote is no change of the user's.
    parent->setWindowModified(false);
}

FenetreContraintes::~FenetreContraintes() {
    // The rows go first, while the widgets they are bound to still exist.
    vars.clear();
}

// The dialogues are those of the main window, returned by reference: this window must not use them
// after the main window is gone.
Dialogues& FenetreContraintes::dialogues() { return parent_principal->dialogues(); }

// The constructor calls this before any widget exists, so the copying must not rely on one.
void FenetreContraintes::recharger_donnees() { copier_depuis_moteur(); }

// Builds the frames first and the grid last: creer_cadre_enseignants makes the scroll area and the
// frame that ajuster_region_defilement sizes, and creer_cadre_configuration makes the label for
// the hours total. The engine's values are loaded at the very end, when the fields of the grid are
// there to receive them.
void FenetreContraintes::creer_widgets() {
    creer_menus();

    auto* centre = new QWidget(parent);
    auto* colonne = new QVBoxLayout(centre);
    colonne->setContentsMargins(0, 5, 0, 0);
    colonne->setSpacing(0);
    auto* entete = creer_entete();
    auto* configuration = creer_cadre_configuration();
    auto* enseignants = creer_cadre_enseignants();
    auto* barre_etat = creer_barre_etat();
    auto* boutons = creer_boutons();
    colonne->addLayout(avec_marges(entete, 10, 5));
    colonne->addLayout(avec_marges(configuration, 10, 5));
    // The stretch of 1 is the only one in this column, so the extra height of a larger window goes
    // to the grid, while the other parts keep theirs.
    colonne->addLayout(avec_marges(enseignants, 10, 5), 1);
    colonne->addWidget(boutons);
    colonne->addWidget(barre_etat);
    parent->setCentralWidget(centre);

    creer_tableau();
    ajuster_region_defilement();
    mettre_a_jour_total_heures();
    verifier_compatibilite_globale();
    charger_valeurs_depuis_moteur();
}

void FenetreContraintes::creer_menus() {
    auto* fichier = parent->menuBar()->addMenu(QStringLiteral("&Fichier"));
    // The menu entries and the buttons at the bottom call the same methods, so a change to a
    // command holds for both.
    fichier->addAction(depuis_utf8("📂 Ouvrir les préférences..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O), this,
                       &FenetreContraintes::ouvrir_preferences);
    fichier->addAction(depuis_utf8("💾 Enregistrer les préférences"),
                       QKeySequence(Qt::CTRL | Qt::Key_S), this,
                       &FenetreContraintes::sauvegarder_preferences);
    fichier->addAction(depuis_utf8("💾 Enregistrer sous..."),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                       &FenetreContraintes::sauvegarder_sous);
    fichier->addSeparator();
    fichier->addAction(depuis_utf8("🔄 Réinitialiser"), this, &FenetreContraintes::reinitialiser);
    fichier->addSeparator();
    fichier->addAction(depuis_utf8("❌ Fermer"), this, &FenetreContraintes::fermer_fenetre);
    auto* aide = parent->menuBar()->addMenu(QStringLiteral("&Aide"));
    aide->addAction(depuis_utf8("À propos"), this, &FenetreContraintes::a_propos);
    // Ctrl+Q quits from this window too, as from the main window.
    auto* quitter = new QAction(parent);
    quitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitter, &QAction::triggered, parent_principal, &FenetrePrincipale::quitter);
    // This action is in no menu, and a shortcut works only when its action belongs to a widget:
    // adding it to the window is what makes Ctrl+Q active here.
    parent->addAction(quitter);
}

QWidget* FenetreContraintes::creer_entete() {
    auto* groupe = cadre("🏫 Informations");
    auto* ligne = new QHBoxLayout(groupe);
    ligne->setContentsMargins(10, 10, 10, 10);
    ligne->setSpacing(0);

    auto* champ_etablissement = new QLineEdit;
    style::largeur_en_caracteres(champ_etablissement, 30);
    // The first text comes from the copy the constructor took from the main window, hence that
    // copy has to come before the widgets.
    var_etablissement.lier(champ_etablissement, depuis_utf8(etablissement));
    auto* champ_matiere = new QLineEdit;
    style::largeur_en_caracteres(champ_matiere, 20);
    var_matiere.lier(champ_matiere, depuis_utf8(matiere));
    label_fichier = new QLabel;
    label_fichier->setFont(style::police(8, false, true));
    style::couleur_texte(label_fichier, QStringLiteral("gray"));
    mettre_a_jour_label_fichier();

    ligne->addSpacing(5);
    ligne->addWidget(etiquette("Établissement :"));
    ligne->addSpacing(10);
    ligne->addWidget(champ_etablissement);
    ligne->addSpacing(20);
    ligne->addWidget(etiquette("Matière :"));
    ligne->addSpacing(20);
    ligne->addWidget(champ_matiere);
    // The stretch takes the free width and so keeps the file's name at the right of the frame.
    ligne->addStretch(1);
    ligne->addWidget(label_fichier);
    ligne->addSpacing(10);
    return groupe;
}

QWidget* FenetreContraintes::creer_cadre_configuration() {
    auto* groupe = cadre("⚙️ Configuration de l'établissement");
    auto* lignes = new QVBoxLayout(groupe);
    lignes->setContentsMargins(10, 10, 10, 10);
    lignes->setSpacing(4);

    // 1. Global maximum of levels per teacher.
    auto* ligne_max = new QHBoxLayout;
    auto* champ_max = new QLineEdit;
    style::largeur_en_caracteres(champ_max, 5);
    // The field opens with the maximum in force, `nb_niveaux_max_effectif`, which must therefore
    // be set before the widgets are created.
    var_nb_max_niveaux.lier(champ_max, QString::number(nb_niveaux_max_effectif));
    auto* appliquer = bouton("✅ Appliquer");
    connect(appliquer, &QPushButton::clicked, this, &FenetreContraintes::appliquer_nb_max_niveaux);
    // 10 px between the label, the entry and the button.
    ligne_max->setSpacing(0);
    ligne_max->addWidget(etiquette("Nb max de niveaux par enseignant :"));
    ligne_max->addSpacing(10);
    ligne_max->addWidget(champ_max);
    ligne_max->addSpacing(10);
    ligne_max->addWidget(appliquer);
    ligne_max->addStretch(1);

    // 2. Level summary.
    auto* ligne_niveaux = new QHBoxLayout;
    auto* titre_niveaux = etiquette("📚 Niveaux :");
    titre_niveaux->setFont(style::police(10, true));
    label_niveaux = new QLabel;
    label_niveaux->setFont(style::police(10));
    // Many levels make a long summary: it wraps rather than running off the window.
    label_niveaux->setWordWrap(true);
    // When there are levels, this call also rebuilds `niveaux_liste`, from which the drop-down
    // below is filled. The drop-down does not exist yet, so the method leaves out its part on it.
    mettre_a_jour_affichage_niveaux();
    ligne_niveaux->addWidget(titre_niveaux);
    ligne_niveaux->addSpacing(10);
    ligne_niveaux->addWidget(label_niveaux, 1);

    // 3. Level editing. The drop-down is created after the summary: it opens with no selection.
    auto* ligne_edition = new QHBoxLayout;
    auto* ajouter = bouton("➕ Ajouter un niveau");
    connect(ajouter, &QPushButton::clicked, this, &FenetreContraintes::ajouter_niveau);
    combo_supprimer_niveau = new QComboBox;
    style::largeur_en_caracteres(combo_supprimer_niveau, 10);
    for (const auto& nom : niveaux_liste) combo_supprimer_niveau->addItem(depuis_utf8(nom));
    // Adding the first entry to an empty QComboBox selects it; -1 undoes that, so that no level is
    // proposed for deletion at the opening.
    combo_supprimer_niveau->setCurrentIndex(-1);
    auto* supprimer = bouton_moins();
    connect(supprimer, &QPushButton::clicked, this, &FenetreContraintes::supprimer_niveau);
    auto* modifier = bouton("✏️ Modifier");
    connect(modifier, &QPushButton::clicked, this, &FenetreContraintes::modifier_niveau);
    ligne_edition->addWidget(ajouter);
    ligne_edition->addSpacing(5);
    ligne_edition->addWidget(etiquette("Supprimer :"));
    ligne_edition->addWidget(combo_supprimer_niveau);
    ligne_edition->addWidget(supprimer);
    ligne_edition->addSpacing(10);
    ligne_edition->addWidget(modifier);
    ligne_edition->addStretch(1);

    // 4. Hours totals line.
    auto* ligne_totaux = new QHBoxLayout;
    // Stays empty until creer_widgets calls mettre_a_jour_total_heures, after the grid is built.
    label_total_heures = new QLabel;
    label_total_heures->setFont(style::police(10, true));
    ligne_totaux->addSpacing(20);
    ligne_totaux->addWidget(label_total_heures, 1);

    // Until here the rows and their widgets have no parent. `lignes` is already installed on
    // `groupe`, so adding the rows hands all of them to the frame, in the order shown on screen.
    lignes->addLayout(ligne_max);
    lignes->addLayout(ligne_niveaux);
    lignes->addLayout(ligne_edition);
    lignes->addLayout(ligne_totaux);
    return groupe;
}

QWidget* FenetreContraintes::creer_cadre_enseignants() {
    auto* groupe = cadre("📋 Contraintes par enseignant");
    auto* contenu = new QVBoxLayout(groupe);
    contenu->setContentsMargins(10, 10, 10, 10);
    contenu->setSpacing(10);

    auto* outils = new QHBoxLayout;
    auto* titre = etiquette("👨‍🏫 Gestion des enseignants :");
    titre->setFont(style::police(10, true));
    auto* ajouter = bouton("➕ Ajouter");
    connect(ajouter, &QPushButton::clicked, this, &FenetreContraintes::ajouter_enseignant);
    combo_supprimer_enseignant = new QComboBox;
    style::largeur_en_caracteres(combo_supprimer_enseignant, 12);
    for (const auto& nom : enseignants_liste) combo_supprimer_enseignant->addItem(depuis_utf8(nom));
    // No name is selected at the opening, as for the levels. A later mettre_a_jour_enseignants
    // selects the first one.
    combo_supprimer_enseignant->setCurrentIndex(-1);
    auto* supprimer = bouton_moins();
    connect(supprimer, &QPushButton::clicked, this, &FenetreContraintes::supprimer_enseignant);
    label_nb_enseignants =
        new QLabel(QStringLiteral("(%1 enseignants)").arg(enseignants_liste.size()));
    outils->addWidget(titre);
    outils->addSpacing(5);
    outils->addWidget(ajouter);
    outils->addSpacing(5);
    outils->addWidget(etiquette("Supprimer :"));
    outils->addWidget(combo_supprimer_enseignant);
    outils->addWidget(supprimer);
    outils->addSpacing(10);
    outils->addWidget(label_nb_enseignants);
    outils->addStretch(1);

    // The grid keeps its natural size inside the canvas (see dimensionner_cadre), so a grid
    // wider or taller than the canvas scrolls instead of being cut.
    canvas = new QScrollArea;
    // With true, the scroll area would resize the frame itself and compete with
    // dimensionner_cadre, which has to be the one place that decides its size.
    canvas->setWidgetResizable(false);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollable_frame = new QWidget;
    canvas->setWidget(scrollable_frame);
    // A white canvas: the viewport and the frame (which setWidget makes fill its background)
    // both paint the Base role, white as behind entry fields. A palette set on the viewport
    // would not do: the application's style sheet polishes it away.
    for (QWidget* fond : {canvas->viewport(), scrollable_frame}) {
        fond->setBackgroundRole(QPalette::Base);
        fond->setAutoFillBackground(true);
    }
    // Two events lead to dimensionner_cadre: a layout request of the frame when the grid's content
    // changes, and a resize of the viewport when the room for it changes. Without either filter
    // the frame would keep an outdated size.
    scrollable_frame->installEventFilter(this);
    canvas->viewport()->installEventFilter(this);
    entetes_figes = new EnTetesFiges(canvas, scrollable_frame);

    contenu->addLayout(outils);
    // The grid's view takes the height left by the row of tools.
    contenu->addWidget(canvas, 1);
    return groupe;
}

QWidget* FenetreContraintes::creer_barre_etat() {
    statusbar = new QLabel(depuis_utf8("Prêt"));
    statusbar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusbar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label sits in a plain widget so that the margins of 5 and 2 px stay outside its sunken
    // border.
    auto* barre = new QWidget;
    auto* marges = new QHBoxLayout(barre);
    marges->setContentsMargins(5, 2, 5, 2);
    marges->addWidget(statusbar);
    return barre;
}

QWidget* FenetreContraintes::creer_boutons() {
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(10, 10, 10, 10);
    ligne->setSpacing(10);

    btn_sauvegarder = bouton("💾 Sauvegarder");
    // Only the button is disabled here; the menu entry that runs the same command is not.
    btn_sauvegarder->setEnabled(false);
    connect(btn_sauvegarder, &QPushButton::clicked, this,
            &FenetreContraintes::sauvegarder_preferences);
    auto* charger = bouton("📂 Charger");
    connect(charger, &QPushButton::clicked, this, &FenetreContraintes::ouvrir_preferences);
    auto* reinitialiser_tout = bouton("🔄 Réinitialiser");
    connect(reinitialiser_tout, &QPushButton::clicked, this, &FenetreContraintes::reinitialiser);
    auto* fermer = bouton("❌ Fermer");
    connect(fermer, &QPushButton::clicked, this, &FenetreContraintes::fermer_fenetre);
    auto* rechercher = bouton("🔍 Lancer la recherche");
    style::style_primaire(rechercher);
    connect(rechercher, &QPushButton::clicked, this, &FenetreContraintes::lancer_recherche);

    ligne->addWidget(btn_sauvegarder);
    ligne->addWidget(charger);
    ligne->addWidget(reinitialiser_tout);
    // The stretch parts the row in two: saving, loading and resetting at the left, closing and
    // searching at the right.
    ligne->addStretch(1);
    ligne->addWidget(fermer);
    ligne->addWidget(rechercher);
    return rangee;
}

void FenetreContraintes::mettre_a_jour_label_fichier() {
    // Nothing ties the label to `fichier_preferences`: whoever changes the path must call this
    // afterwards.
    label_fichier->setText(texte_fichier(fichier_preferences));
}

// Rebuilds the summary, the list of names and the drop-down from `niveaux_data_liste`. A level
// "6e" with 4 hours and 3 groups reads "6e (4h, 3 groupes)", and " | " separates it from the next.
// A record without "groupes" counts as having 0.
void FenetreContraintes::mettre_a_jour_affichage_niveaux() {
    if (niveaux_data_liste.empty()) {
        label_niveaux->setText(depuis_utf8("(aucun niveau défini)"));
        return;
    }
    std::string resume;
    std::vector<std::string> noms;
    for (const auto& niveau : niveaux_data_liste) {
        const std::string nom = valeur_tenue(niveau, "nom", "");
        if (!resume.empty()) resume += " | ";
        resume += nom + " (" + valeur_tenue(niveau, "heures", "") + "h, " +
                  valeur_tenue(niveau, "groupes", "0") + " groupes)";
        noms.push_back(nom);
    }
    label_niveaux->setText(depuis_utf8(resume));
    // The names replace the old list in one go, in the order of the records, so the summary,
    // `niveaux_liste` and the drop-down agree on positions.
    niveaux_liste = std::move(noms);
    // Null during the first call, which creer_cadre_configuration makes before it creates the
    // drop-down.
    if (combo_supprimer_niveau) {
        combo_supprimer_niveau->clear();
        for (const auto& nom : niveaux_liste) combo_supprimer_niveau->addItem(depuis_utf8(nom));
        // The refill loses the user's selection, and the first level takes its place. Index 0
        // exists, since the case without levels returned earlier.
        combo_supprimer_niveau->setCurrentIndex(0);
    }
}

// Call it only once creer_cadre_enseignants has made the label and the drop-down: unlike the
// refresh of the levels, it does not test for their absence.
void FenetreContraintes::mettre_a_jour_enseignants() {
    label_nb_enseignants->setText(QStringLiteral("(%1 enseignants)").arg(enseignants_liste.size()));
    combo_supprimer_enseignant->clear();
    for (const auto& nom : enseignants_liste) combo_supprimer_enseignant->addItem(depuis_utf8(nom));
    // Without teachers the cleared drop-down is left at index -1, meaning no selection.
    if (!enseignants_liste.empty()) combo_supprimer_enseignant->setCurrentIndex(0);
}

// Serves three watched objects: the window for its closing, the frame for its layout requests and
// the viewport for its resizing. Only a refused close is held back; the other events go on to
// their receiver after the work done here.
bool FenetreContraintes::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == parent && evenement->type() == QEvent::Close) {
        // The close button runs the closing command; the close itself goes on (the window
        // deletes itself on close), also when the application quits, unless the user keeps
        // the window open to save its changes.
        if (!fermeture_en_cours_ && !fermer()) {
            // Both steps are needed: ignore() tells Qt that the close is refused, and returning
            // true keeps the event from the window, whose default handler would accept it again.
            evenement->ignore();
            return true;
        }
    } else if (objet == scrollable_frame && evenement->type() == QEvent::LayoutRequest) {
        // The grid's content changed size.
        on_frame_configure();
    } else if (canvas && objet == canvas->viewport() && evenement->type() == QEvent::Resize) {
        // The cast is valid because the type was tested just before. The new width is taken from
        // the event itself.
        on_canvas_configure(static_cast<QResizeEvent*>(evenement)->size().width());
    }
    return QObject::eventFilter(objet, evenement);
}

// The viewport's width leaves out a visible vertical scroll bar. Using the width of the whole area
// would make the frame too wide by that bar and bring up a horizontal one for nothing.
void FenetreContraintes::on_frame_configure() { dimensionner_cadre(canvas->viewport()->width()); }

void FenetreContraintes::on_canvas_configure(int largeur) { dimensionner_cadre(largeur); }

void FenetreContraintes::dimensionner_cadre(int largeur_canvas) {
    // The frame takes the canvas's width, or its natural width when the grid is wider; it
    // keeps its natural height. The scroll bars follow the frame's size.
    if (!scrollable_frame->layout()) return;
    // For a grid of natural size 1200 x 700, a canvas 900 px wide gives a frame of 1200 x 700,
    // which scrolls sideways; a canvas of 1300 px gives 1300 x 700, which fills the width.
    const QSize naturelle = scrollable_frame->sizeHint();
    const QSize taille(std::max(largeur_canvas, naturelle.width()), naturelle.height());
    // Resizing only on a difference lets the process settle: a new size may show or hide a scroll
    // bar, which resizes the viewport and leads back here.
    if (scrollable_frame->size() != taille) scrollable_frame->resize(taille);
}

// To be called after the grid is built or changed in code. activate() makes the layout take in its
// pending changes at once, so that the size hint read next is current instead of waiting for the
// event loop. Without a layout, nothing is resized.
void FenetreContraintes::ajuster_region_defilement() {
    if (auto* disposition = scrollable_frame->layout()) disposition->activate();
    on_frame_configure();
}

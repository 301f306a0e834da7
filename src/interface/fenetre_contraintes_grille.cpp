// The constraints window's input grid: building the rows and filling them from the engine and
// from the current document.

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/preferences.h"
#include "document/voeux.h"
#include "interface/dialogue_voeux.h"
#include "interface/entetes_figes.h"
#include "interface/fenetre_contraintes.h"
#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;

namespace {

// Columns before the levels: name, HP, HSA and the two blocks.
constexpr int COLONNES_FIXES = 5;

// The engine's block pair as texts, printed as held; nothing without a split.
std::optional<std::pair<QString, QString>> paire_blocs(const moteur::FicheEnseignant& fiche) {
    const auto paire = moteur::textes_blocs(fiche);
    if (!paire) return std::nullopt;
    return std::pair{depuis_utf8(paire->first), depuis_utf8(paire->second)};
}

// A text field's value in a document: a text as it is, a number as held, null as empty text.
// Nothing for values of another kind, which are left out.
std::optional<QString> texte_document(const moteur::Valeur& valeur) {
    if (valeur.is_string() || valeur.is_number()) return depuis_utf8(nombres::tel_que_tenu(valeur));
    if (valeur.is_null()) return QString();
    return std::nullopt;
}

// A check box's value in a document: a boolean, null as unchecked; nothing otherwise.
std::optional<bool> coche_document(const moteur::Valeur& valeur) {
    if (valeur.is_boolean()) return valeur.get<bool>();
    if (valeur.is_null()) return false;
    return std::nullopt;
}

// The teachers' entries of a document, or nullptr when it has none of the expected shape.
const moteur::Valeur* entrees_enseignants(const std::optional<moteur::Valeur>& document) {
    if (!document || !document->is_object()) return nullptr;
    auto it = document->find("enseignants");
    return it != document->end() && it->is_object() ? &*it : nullptr;
}

// The current document, or nothing when there is none or it cannot be read: the rows are then
// filled without it, silently.
std::optional<moteur::Valeur> lire_document(const std::optional<std::filesystem::path>& chemin) {
    std::error_code code;
    if (!chemin || !std::filesystem::exists(*chemin, code)) return std::nullopt;
    try {
        return document::lire_fichier(*chemin);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Fills the per-teacher values that the document holds for one row; keys of another shape are
// left out.
void remplir_depuis_document(LigneSaisie& ligne, const moteur::Valeur& entree,
                             const std::vector<std::string>& niveaux) {
    if (auto it = entree.find("nb_niveaux_max"); it != entree.end())
        if (auto texte = texte_document(*it)) ligne.nb_niveaux_max.set(*texte);
    if (auto it = entree.find("niveau_souhait"); it != entree.end())
        if (auto texte = texte_document(*it)) ligne.niveau_souhait.set(*texte);
    if (auto it = entree.find("voeux"); it != entree.end())
        ligne.definir_voeux(document::lire_voeux(*it));
    auto par_niveau = entree.find("niveaux");
    if (par_niveau == entree.end() || !par_niveau->is_object()) return;
    for (const auto& nom : niveaux) {
        auto valeurs = par_niveau->find(nom);
        auto* champs = ligne.niveaux.chercher(nom);
        if (valeurs == par_niveau->end() || !champs || !valeurs->is_object()) continue;
        auto max = valeurs->find("max");
        auto fixe = valeurs->find("fixe");
        if (auto texte = max == valeurs->end() ? QString() : texte_document(*max))
            (*champs)->max.set(*texte);
        if (auto coche = fixe == valeurs->end() ? false : coche_document(*fixe))
            (*champs)->fixe.set(*coche);
    }
}

QLabel* entete(const QString& texte) {
    auto* label = new QLabel(texte);
    label->setFont(style::police(10, true));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* entree(int caracteres) {
    auto* champ = new QLineEdit;
    style::largeur_en_caracteres(champ, caracteres);
    return champ;
}

// A cell holding widgets side by side.
QWidget* cellule(QList<QWidget*> widgets) {
    auto* conteneur = new QWidget;
    auto* ligne = new QHBoxLayout(conteneur);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(4);
    for (auto* widget : widgets) ligne->addWidget(widget);
    return conteneur;
}

}  // namespace

LigneSaisie* FenetreContraintes::ligne_de(const std::string& enseignant) const {
    auto* trouvee = vars.chercher(enseignant);
    return trouvee ? trouvee->get() : nullptr;
}

void FenetreContraintes::trace_var(Champ& champ, std::function<void()> operation) {
    champ.observer(std::move(operation));
}

void FenetreContraintes::creer_tableau() {
    // The rows go with their watchers before their widgets. A table with no level leaves no
    // row either, so the checks never read rows that no grid shows.
    vars.clear();
    delete scrollable_frame->layout();
    qDeleteAll(scrollable_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* grille = new QGridLayout(scrollable_frame);
    grille->setContentsMargins(5, 5, 5, 5);
    grille->setHorizontalSpacing(8);
    grille->setVerticalSpacing(6);

    if (niveaux_data_liste.empty()) {
        auto* message =
            new QLabel(depuis_utf8("Aucun niveau défini. Veuillez ajouter des niveaux."));
        message->setFont(style::police(12, true));
        style::couleur_texte(message, QStringLiteral("red"));
        grille->setContentsMargins(5, 20, 5, 20);
        grille->addWidget(message, 0, 0);
        grille->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1,
                        1);
        ajuster_region_defilement();
        entetes_figes->recopier(grille);
        return;
    }

    creer_entetes_colonnes(grille);
    const int nb_niveaux = static_cast<int>(niveaux_liste.size());
    const int nb_enseignants = static_cast<int>(enseignants_liste.size());
    for (int i = 0; i < nb_enseignants; ++i) creer_ligne(grille, i + 1, enseignants_liste[i]);
    if (nb_enseignants > 0) {
        // Under every column but the wished level's.
        auto* separateur = new QFrame;
        separateur->setFrameShape(QFrame::HLine);
        separateur->setFrameShadow(QFrame::Sunken);
        grille->addWidget(separateur, nb_enseignants + 1, 0, 1, COLONNES_FIXES + nb_niveaux + 1);
    }
    // Spare room goes right of and below the grid, which stays in the top-left corner.
    grille->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding),
                    nb_enseignants + 2, COLONNES_FIXES + nb_niveaux + 3);

    ajuster_region_defilement();
    entetes_figes->recopier(grille);
    afficher_compatibilite();
    charger_valeurs_depuis_moteur();
}

void FenetreContraintes::creer_entetes_colonnes(QGridLayout* grille) {
    auto* enseignant = entete(QStringLiteral("Enseignant"));
    enseignant->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grille->addWidget(enseignant, 0, 0, Qt::AlignLeft);
    const char* titres[] = {"HP", "HSA", "1er bloc", "2nd bloc"};
    for (int i = 0; i < 4; ++i) grille->addWidget(entete(depuis_utf8(titres[i])), 0, i + 1);

    int colonne = COLONNES_FIXES;
    for (const auto& nom : niveaux_liste) {
        std::string max_val = "3";
        if (auto it = niveaux_dict.find(nom); it != niveaux_dict.end()) {
            const auto& objet = niveaux_data_liste[it->second].objet;
            if (auto max = objet.find("max_par_enseignant"); max != objet.end())
                max_val = nombres::tel_que_tenu(*max);
        }
        auto* bloc = new QWidget;
        auto* pile = new QVBoxLayout(bloc);
        pile->setContentsMargins(3, 0, 3, 0);
        pile->setSpacing(0);
        pile->addWidget(entete(depuis_utf8(nom)));
        auto* sous_titre = new QLabel(depuis_utf8("(max " + max_val + ")"));
        sous_titre->setFont(style::police(8, false, true));
        sous_titre->setAlignment(Qt::AlignCenter);
        pile->addWidget(sous_titre);
        grille->addWidget(bloc, 0, colonne++, Qt::AlignTop | Qt::AlignHCenter);
    }
    grille->addWidget(entete(QStringLiteral("Nb niveaux\nmax")), 0, colonne++);
    grille->addWidget(entete(depuis_utf8("Niveau\nsouhaité")), 0, colonne++);
    grille->addWidget(entete(depuis_utf8("Vœux")), 0, colonne);
}

void FenetreContraintes::creer_ligne(QGridLayout* grille, int rang, const std::string& enseignant) {
    auto ligne = std::make_unique<LigneSaisie>();
    QString hp = QStringLiteral("18");
    QString hsa = QStringLiteral("0");
    std::optional<std::pair<QString, QString>> blocs;
    if (auto fiche = moteur::fiche_enseignant(enseignant)) {
        hp = depuis_utf8(nombres::decimal(fiche->horaire.first));
        hsa = depuis_utf8(nombres::decimal(fiche->horaire.second));
        blocs = paire_blocs(*fiche);
    }

    auto* nom = new QLabel(depuis_utf8(enseignant));
    nom->setFont(style::police(10));
    grille->addWidget(nom, rang, 0, Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<ChampTexte*, QString> heures[] = {
        {&ligne->hp, hp},
        {&ligne->hsa, hsa},
        {&ligne->bloc1, blocs ? blocs->first : QString()},
        {&ligne->bloc2, blocs ? blocs->second : QString()},
    };
    int colonne = 1;
    for (const auto& [champ, initial] : heures) {
        auto* widget = entree(5);
        champ->lier(widget, initial);
        grille->addWidget(widget, rang, colonne++, Qt::AlignCenter);
    }

    for (const auto& niveau : niveaux_liste) {
        auto champs = std::make_unique<ChampsNiveau>();
        auto* max = entree(4);
        auto* fixe = new QCheckBox(QStringLiteral("Fixe"));
        champs->max.lier(max, QString());
        champs->fixe.lier(fixe, false);
        grille->addWidget(cellule({max, fixe}), rang, colonne++, Qt::AlignCenter);
        ligne->niveaux[niveau] = std::move(champs);
    }

    auto* nb_max = entree(4);
    ligne->nb_niveaux_max.lier(nb_max, QString::number(nb_niveaux_max_effectif));
    grille->addWidget(nb_max, rang, colonne++, Qt::AlignCenter);

    QList<QWidget*> radios;
    QList<std::pair<QAbstractButton*, QString>> choix;
    auto* aucun = new QRadioButton(QStringLiteral("Aucun"));
    radios << aucun;
    choix.append({aucun, QString()});
    for (const auto& niveau : niveaux_liste) {
        auto* radio = new QRadioButton(depuis_utf8(niveau));
        radios << radio;
        choix.append({radio, depuis_utf8(niveau)});
    }
    grille->addWidget(cellule(radios), rang, colonne++, Qt::AlignLeft | Qt::AlignVCenter);
    ligne->niveau_souhait.lier(choix, QString());

    // The wishes: a button opens their dialog, a short summary follows it.
    // A tool button: compact in the row, and not one of the window's commands.
    auto* voeux = new QToolButton;
    voeux->setText(depuis_utf8("Vœux…"));
    voeux->setObjectName(QStringLiteral("voeux"));
    voeux->setToolTip(depuis_utf8("Nombre de groupes souhaité par niveau (ordonne les solutions)"));
    connect(voeux, &QToolButton::clicked, this, [this, enseignant] { modifier_voeux(enseignant); });
    auto* resume = new QLabel;
    resume->setFont(style::police(9));
    ligne->resume_voeux = resume;
    grille->addWidget(cellule({voeux, resume}), rang, colonne, Qt::AlignLeft | Qt::AlignVCenter);

    // Watchers come after the initial values: building a row runs no check.
    attacher_observateurs(*ligne, enseignant);
    vars[enseignant] = std::move(ligne);
}

void FenetreContraintes::modifier_voeux(const std::string& enseignant) {
    if (!ligne_de(enseignant)) return;
    std::vector<std::pair<std::string, std::int64_t>> niveaux;
    for (const auto& niveau : niveaux_liste) {
        // A wish asks for at most the level's groups (any number when they do not read).
        std::int64_t groupes = 99;
        if (auto it = niveaux_dict.find(niveau); it != niveaux_dict.end()) try {
                groupes = moteur::groupes_niveau(niveaux_data_liste[it->second]);
            } catch (const moteur::Erreur&) {
            }
        niveaux.emplace_back(niveau, groupes);
    }
    auto* dialogue = new DialogueVoeux(parent, enseignant, niveaux, ligne_de(enseignant)->voeux);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogue, &QDialog::accepted, this, [this, dialogue, enseignant] {
        // The grid may have been rebuilt meanwhile: the row is looked up again.
        LigneSaisie* ligne = ligne_de(enseignant);
        if (!ligne) return;
        moteur::VoeuxEnseignant voeux = dialogue->voeux();
        if (voeux == ligne->voeux) return;
        ligne->definir_voeux(std::move(voeux));
        marquer_modifiee();
    });
    dialogue_voeux = dialogue;
    dialogue->show();
}

void FenetreContraintes::attacher_observateurs(LigneSaisie& ligne, const std::string& enseignant) {
    const auto compatibilite = [this] { afficher_compatibilite(); };
    trace_var(ligne.hp, compatibilite);
    trace_var(ligne.hsa, compatibilite);
    trace_var(ligne.bloc1, [this, enseignant] { calculer_bloc2(enseignant); });
    trace_var(ligne.bloc2, [this, enseignant] { verifier_blocs(enseignant); });
    for (auto& [niveau, champs] : ligne.niveaux) {
        trace_var(champs->max, compatibilite);
        trace_var(champs->fixe, compatibilite);
    }
    // Every field the save writes marks the window as changed.
    for (Champ* champ :
         std::initializer_list<Champ*>{&ligne.hp, &ligne.hsa, &ligne.bloc1, &ligne.bloc2,
                                       &ligne.nb_niveaux_max, &ligne.niveau_souhait})
        suivre_modifications(*champ);
    for (auto& [niveau, champs] : ligne.niveaux) {
        suivre_modifications(champs->max);
        suivre_modifications(champs->fixe);
    }
}

void FenetreContraintes::charger_valeurs_depuis_moteur() {
    if (vars.empty()) return;
    const std::optional<moteur::Valeur> document = lire_document(fichier_preferences);
    const moteur::Valeur* entrees = entrees_enseignants(document);
    for (const auto& enseignant : enseignants_liste) {
        LigneSaisie* ligne_enseignant = ligne_de(enseignant);
        if (!ligne_enseignant) continue;
        if (auto fiche = moteur::fiche_enseignant(enseignant)) {
            ligne_enseignant->hp.set(depuis_utf8(nombres::decimal(fiche->horaire.first)));
            ligne_enseignant->hsa.set(depuis_utf8(nombres::decimal(fiche->horaire.second)));
            if (auto blocs = paire_blocs(*fiche)) {
                ligne_enseignant->bloc1.set(blocs->first);
                ligne_enseignant->bloc2.set(blocs->second);
            }
        }
        if (!entrees) continue;
        if (auto entree = entrees->find(enseignant);
            entree != entrees->end() && entree->is_object())
            remplir_depuis_document(*ligne_enseignant, *entree, niveaux_liste);
    }
}

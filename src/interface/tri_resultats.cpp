/*
 * Sorts the solutions of the results window by a main criterion and its tie-breaks, and shows how
 * far the teachers' wishes are met. The view holds the state in force: `afficher` refills the
 * lists from it, and a user's choice goes through `appliquer`, which reads the lists back and asks
 * for a sort only when the criteria or parameters differ. The window's commands at the end hand
 * `changer_vue` a function that changes the copy of the view it is given. The wishes held here are
 * written into the view's parameters, so both must agree for the marks and the sort to match.
 */
#include "interface/tri_resultats.h"

#include <algorithm>

#include <QBrush>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>

#include "export/mention_vue.h"
#include "interface/fenetre_resultats.h"
#include "interface/reference_resultats.h"
#include "interface/style.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "moteur/vue/noms_tri.h"

using textes::depuis_utf8;

namespace {

// A list's item for no criterion ("puis par" left empty).
constexpr int AUCUN = -1;
const char* const SANS_CRITERE = "—";

// The wished levels' cells: met in green, missed in orange (the tooltip says by how much).
const QColor FOND_VOEU_RESPECTE(0xdc, 0xf2, 0xdc);
const QColor FOND_VOEU_MANQUE(0xff, 0xdc, 0xb4);

// Rule out an empty item with `aucun` first: its -1 would be cast like a real criterion.
moteur::Tri tri_de(const QComboBox* liste) {
    return static_cast<moteur::Tri>(liste->currentData().toInt());
}

bool aucun(const QComboBox* liste) { return liste->currentData().toInt() == AUCUN; }

// Selects the item of `donnee`; the first (none, or the search's order) when the list lacks it.
void selectionner(QComboBox* liste, int donnee) {
    // `findData` gives -1 for a missing value, which would leave the list with nothing selected;
    // `max` turns it into index 0.
    liste->setCurrentIndex(std::max(0, liste->findData(donnee)));
}

}  // namespace

TriResultats::TriResultats(FenetreResultats& fenetre, Dialogues& dialogues, moteur::Voeux voeux)
    : fenetre_(fenetre), voeux_(std::move(voeux)) {
    // The view weighs the wishes of the rows it comes from; without a sort this costs nothing.
    if (!voeux_.empty() && fenetre_.vue.parametres().voeux != voeux_) {
        // Starts from the view's own parameters so that the others, such as the reference, survive
        // the change of wishes.
        moteur::ParametresCriteres parametres = fenetre_.vue.parametres();
        parametres.voeux = voeux_;
        fenetre_.vue.definir_parametres(std::move(parametres));
    }
    auto* bande = new QHBoxLayout(this);
    bande->setContentsMargins(0, 0, 0, 0);
    reference = new ReferenceResultats(fenetre, dialogues);
    bande->addWidget(reference);
    bande->addStretch(1);
    for (auto*& liste : listes_puis_par) {
        bande->addWidget(new QLabel(QStringLiteral("puis par")));
        liste = new QComboBox;
        liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        liste->setMinimumContentsLength(22);
        // `activated` is emitted for the user's choices only, so refilling the lists in `afficher`
        // does not start a sort.
        connect(liste, &QComboBox::activated, this, &TriResultats::appliquer);
        bande->addWidget(liste);
    }
    // Built without a parent and left out of this band's layout: it gets its place and its owner
    // where it is inserted.
    label_impossibles = new QLabel;
    label_impossibles->setObjectName(QStringLiteral("voeux_impossibles"));
    label_impossibles->setWordWrap(true);
    label_impossibles->setFont(style::police(9));
    label_impossibles->setToolTip(
        depuis_utf8("Dans chaque solution au plus près des vœux, ces enseignants ont au moins "
                    "un vœu manqué : leurs vœux ne peuvent pas être tous satisfaits ensemble."));
    label_impossibles->hide();
}

// The main list and the tie-breaks are both filled from this, so a criterion lacking its data
// (wishes or a reference) appears in neither.
std::vector<moteur::Tri> TriResultats::criteres_offerts() const {
    std::vector<moteur::Tri> offerts;
    for (const moteur::Tri tri : moteur::TOUS_CRITERES) {
        if (tri == moteur::Tri::voeux && voeux_.empty()) continue;
        if (tri == moteur::Tri::continuite && !fenetre_.vue.parametres().reference) continue;
        offerts.push_back(tri);
    }
    return offerts;
}

void TriResultats::remplir_premier(QComboBox* liste) const {
    liste->clear();
    // The search's order must stay at index 0, where `selectionner` falls back when the wanted
    // criterion is no longer offered.
    liste->addItem(depuis_utf8(rapports::libelle_tri(moteur::Tri::canonique)),
                   static_cast<int>(moteur::Tri::canonique));
    for (const moteur::Tri tri : criteres_offerts())
        liste->addItem(depuis_utf8(rapports::libelle_tri(tri)), static_cast<int>(tri));
}

std::vector<moteur::Tri> TriResultats::criteres_choisis() const {
    // An empty result means the search's order; the tie-breaks are then ignored whatever they
    // show.
    std::vector<moteur::Tri> criteres;
    if (!fenetre_.combo_tri || tri_de(fenetre_.combo_tri) == moteur::Tri::canonique)
        return criteres;
    criteres.push_back(tri_de(fenetre_.combo_tri));
    for (const QComboBox* liste : listes_puis_par) {
        // The first empty list ends the chain, even if a later one still holds a criterion.
        if (aucun(liste)) break;
        // A repeated criterion could not break any tie, so it is kept once: A, then B, then A
        // gives {A, B}.
        if (std::find(criteres.begin(), criteres.end(), tri_de(liste)) == criteres.end())
            criteres.push_back(tri_de(liste));
    }
    return criteres;
}

void TriResultats::appliquer() {
    const std::vector<moteur::Tri> criteres = criteres_choisis();
    // Even without a sort the lists are refilled, because they may show a choice that was dropped:
    // with {A} in force, picking A again as a tie-break changes nothing, and `afficher` puts that
    // list back to "—".
    if (criteres == fenetre_.vue.criteres() && parametres() == fenetre_.vue.parametres()) {
        afficher();
        return;
    }
    fenetre_.trier(criteres);
}

void TriResultats::afficher() {
    const std::vector<moteur::Tri>& criteres = fenetre_.vue.criteres();
    QComboBox* premier = fenetre_.combo_tri;
    if (premier) {
        const QSignalBlocker bloque(premier);
        remplir_premier(premier);
        selectionner(premier, static_cast<int>(fenetre_.vue.tri()));
    }
    for (std::size_t l = 0; l < listes_puis_par.size(); ++l) {
        QComboBox* liste = listes_puis_par[l];
        const QSignalBlocker bloque(liste);
        liste->clear();
        liste->addItem(depuis_utf8(SANS_CRITERE), AUCUN);
        for (const moteur::Tri tri : criteres_offerts())
            liste->addItem(depuis_utf8(rapports::libelle_tri(tri)), static_cast<int>(tri));
        // List `l` shows criterion `l + 1`, the first being in the main list. With {A, B}, list 0
        // shows B and list 1 shows "—" but is enabled; with {A}, only list 0 is enabled. The lists
        // are filled in order because each one's state depends on the selection just made in the
        // one before.
        selectionner(liste, l + 1 < criteres.size() ? static_cast<int>(criteres[l + 1]) : AUCUN);
        // A tie-break only once there is something to break ties of.
        liste->setEnabled(l + 1 <= criteres.size() && (l == 0 || !aucun(listes_puis_par[l - 1])));
    }
    reference->afficher();
}

// The view's parameters with this band's wishes put in: what the view should hold after the next
// sort.
moteur::ParametresCriteres TriResultats::parametres() const {
    moteur::ParametresCriteres parametres = fenetre_.vue.parametres();
    parametres.voeux = voeux_;
    return parametres;
}

void TriResultats::marquer_voeux(QTreeWidget& detail, const moteur::Solution& solution,
                                 const std::vector<std::string>& niveaux) const {
    // Call it once on freshly filled rows: the marks are appended to the cells' text, so a second
    // call would add a second mark. Column 0 must hold the teacher's name as the wishes spell it.
    if (voeux_.empty()) return;
    for (int l = 0; l < detail.topLevelItemCount(); ++l) {
        QTreeWidgetItem* ligne = detail.topLevelItem(l);
        const std::string nom = textes::vers_utf8(ligne->text(0));
        const moteur::VoeuxEnseignant* voeux = voeux_.chercher(nom);
        if (!voeux || voeux->empty()) continue;
        // A teacher absent from the solution counts as having no groups, so the wishes are still
        // checked against an empty assignment.
        const moteur::AffectationEnseignant* trouvee = solution.chercher(nom);
        const moteur::AffectationEnseignant groupes =
            trouvee ? *trouvee : moteur::AffectationEnseignant{};
        const std::vector<moteur::VoeuManque> manques = moteur::voeux_manques(groupes, *voeux);
        QStringList resume;
        for (const auto& [niveau, voulu] : *voeux) {
            const auto position = std::find(niveaux.begin(), niveaux.end(), niveau);
            // A wish on a level without a column gets neither a mark nor a line in the name's
            // tooltip.
            if (position == niveaux.end()) continue;
            // Column 0 is the name, so `niveaux` must follow the table's column order: its first
            // level is column 1.
            const int colonne = 1 + static_cast<int>(position - niveaux.begin());
            const auto manque = std::find_if(manques.begin(), manques.end(),
                                             [&](const auto& m) { return m.niveau == niveau; });
            const bool respecte = manque == manques.end();
            // A wish met reads like a missed one: "voulait 2 × 3e, en a 2".
            const QString texte = depuis_utf8(rapports::texte_voeu_manque(
                respecte ? moteur::VoeuManque{niveau, voulu, voulu} : *manque));
            ligne->setText(
                colonne, ligne->text(colonne) + (respecte ? depuis_utf8(" ✓") : depuis_utf8(" ✗")));
            ligne->setBackground(colonne, respecte ? FOND_VOEU_RESPECTE : FOND_VOEU_MANQUE);
            ligne->setToolTip(colonne, texte);
            resume << texte;
        }
        ligne->setToolTip(0, resume.join(QLatin1Char('\n')));
    }
}

void TriResultats::afficher_voeux_impossibles() {
    const moteur::VueSolutions& vue = fenetre_.vue;
    // The names are asked for only when the view itself weighs wishes and its solutions are
    // counted exactly; otherwise an earlier warning is hidden, not left standing.
    if (voeux_.empty() || vue.parametres().voeux.empty() || !vue.exacte()) {
        label_impossibles->hide();
        return;
    }
    const std::vector<std::string>& noms = vue.voeux_impossibles();
    if (noms.empty()) {
        label_impossibles->hide();
        return;
    }
    std::string texte;
    for (const auto& nom : noms) texte += (texte.empty() ? "" : ", ") + nom;
    label_impossibles->setText(
        depuis_utf8("⚠️ Vœux impossibles à satisfaire ensemble : " + texte));
    label_impossibles->show();
}

void preparer_voeux_impossibles(const moteur::VueSolutions& vue,
                                const moteur::LimitesComptage& limites) {
    // The result is discarded: the question is put to the view ahead of display, under the
    // caller's limits, and on the same conditions on the view as in `afficher_voeux_impossibles`.
    if (!vue.parametres().voeux.empty() && vue.exacte()) (void)vue.voeux_impossibles(limites);
}

// The window's commands of this band.

ChoixResultats FenetreResultats::choix() const {
    // Without the sort band the reference's name is empty.
    return {vue, index_actuel, criteres_tri ? criteres_tri->reference->nom() : std::string()};
}

void FenetreResultats::trier(std::vector<moteur::Tri> criteres) {
    // Needs the sort band. The parameters are read now and captured by value, so the function
    // passed on reads no widget when it runs.
    const moteur::ParametresCriteres parametres = criteres_tri->parametres();
    changer_vue(depuis_utf8("Tri des répartitions…"),
                [criteres = std::move(criteres), parametres](
                    moteur::VueSolutions& copie, const moteur::LimitesComptage& limites) {
                    // The parameters go in before the sort, since the criteria on wishes and on
                    // the reference depend on them; equal ones are not set again.
                    if (copie.parametres() != parametres)
                        copie.definir_parametres(parametres, limites);
                    copie.trier(criteres, limites);
                });
}

void FenetreResultats::changer_parametres(moteur::ParametresCriteres parametres) {
    changer_vue(depuis_utf8("Choix de la référence…"),
                [parametres = std::move(parametres)](moteur::VueSolutions& copie,
                                                     const moteur::LimitesComptage& limites) {
                    // Only the parameters are set; the function asks for no sort of its own.
                    copie.definir_parametres(parametres, limites);
                });
}

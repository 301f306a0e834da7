/*
 * Lets the user pick the distribution that solutions are measured against. The three choices
 * (none, a kept one, a file) all end in choisir(), which warns about unknown teachers, records the
 * name and hands new parameters to the window. The view holds the distribution itself; only its
 * names live here, in noms_, and nom() finds one by comparing distributions. Choosing doesn't
 * redraw the button: afficher() has to be called once the view has its new reference.
 */
#include "interface/reference_resultats.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "document/preferences.h"
#include "document/reference.h"
#include "document/retenues.h"
#include "interface/carnet_retenues.h"
#include "interface/dialogues.h"
#include "interface/fenetre_resultats.h"
#include "interface/retenues_resultats.h"
#include "interface/textes.h"
#include "interface/tri_resultats.h"
#include "moteur/erreur.h"
#include "moteur/vue/criteres.h"

using textes::depuis_utf8;

namespace {

const char* const AUCUNE = "aucune";

// The kept distributions of a preferences document, to choose among; none when the file is
// not such a document (a CSV report, a plain distribution: lire_reference reads those).
std::vector<std::string> noms_retenus(const std::filesystem::path& chemin) {
    // The names are added only after the whole list has been read, so an error while reading
    // leaves this empty. An empty result makes choisir_fichier go straight to lire_reference
    // without asking anything.
    std::vector<std::string> noms;
    try {
        const moteur::Valeur valeur = document::lire_fichier(chemin);
        if (!valeur.is_object() || !valeur.contains(document::CLE_RETENUES)) return noms;
        for (const auto& retenue : document::lire_retenues(valeur)) noms.push_back(retenue.nom);
    } catch (const std::exception&) {
        // lire_reference says what is wrong with the file.
    }
    return noms;
}

}  // namespace

// Calls afficher() at the end, which reads the view's parameters, so the window's view must exist
// before this widget is built.
ReferenceResultats::ReferenceResultats(FenetreResultats& fenetre, Dialogues& dialogues)
    : fenetre_(fenetre), dialogues_(dialogues) {
    auto* bande = new QHBoxLayout(this);
    bande->setContentsMargins(0, 0, 0, 0);
    bande->addWidget(new QLabel(depuis_utf8("Référence :")));
    bouton = new QPushButton;
    // In a dialog, Qt makes push buttons auto-default; without this, Enter pressed elsewhere in
    // the window could open the menu.
    bouton->setAutoDefault(false);
    bouton->setToolTip(
        depuis_utf8("La répartition que le tri « Au plus près de la référence » compare à chaque "
                    "solution : celle de l'an dernier, ou une répartition retenue"));
    connect(bouton, &QPushButton::clicked, this, [this] {
        // Built anew at each click, so it lists the distributions kept at that moment. exec()
        // blocks until the menu closes, and the local pointer then deletes it.
        const auto choix = menu();
        choix->exec(bouton->mapToGlobal(QPoint(0, bouton->height())));
    });
    bande->addWidget(bouton);
    afficher();
}

std::unique_ptr<QMenu> ReferenceResultats::menu() {
    auto liste = std::make_unique<QMenu>(this);
    QAction* aucune = liste->addAction(depuis_utf8("Aucune"));
    aucune->setCheckable(true);
    // Only this entry can be checked; when a reference is set, its name is on the button instead.
    aucune->setChecked(!fenetre_.vue.parametres().reference);
    connect(aucune, &QAction::triggered, this, &ReferenceResultats::retirer);
    const auto& retenues = fenetre_.retenues->carnet().retenues();
    if (!retenues.empty()) liste->addSection(depuis_utf8("Répartitions retenues"));
    for (std::size_t i = 0; i < retenues.size(); ++i) {
        QAction* action = liste->addAction(depuis_utf8("⭐ " + retenues[i].nom));
        // The action holds an index, not the distribution, so choisir_retenue checks it again
        // against the list as it stands when the action fires.
        connect(action, &QAction::triggered, this, [this, i] { choisir_retenue(i); });
    }
    liste->addSeparator();
    connect(liste->addAction(depuis_utf8("Depuis un fichier…")), &QAction::triggered, this,
            &ReferenceResultats::choisir_fichier);
    return liste;
}

void ReferenceResultats::retirer() { choisir(std::nullopt, AUCUNE); }

void ReferenceResultats::choisir_retenue(std::size_t i) {
    const auto& retenues = fenetre_.retenues->carnet().retenues();
    if (i >= retenues.size()) return;
    choisir(retenues[i].repartition, retenues[i].nom);
}

void ReferenceResultats::choisir_fichier() {
    const auto fichier = dialogues_.fichier_a_ouvrir(
        &fenetre_, depuis_utf8("Choisir la répartition de référence"),
        {{depuis_utf8("Documents et rapports Horalis"), QStringLiteral("*.json *.csv")},
         {depuis_utf8("Fichiers JSON"), QStringLiteral("*.json")},
         {depuis_utf8("Fichiers CSV"), QStringLiteral("*.csv")},
         {QStringLiteral("Tous les fichiers"), QStringLiteral("*.*")}},
        QStringLiteral(".json"), fenetre_.dossier_exports());
    if (!fichier) return;
    const std::filesystem::path chemin = textes::chemin_depuis(*fichier);
    // Stays empty when the file offers no name or just one; lire_reference then settles what to
    // read without a choice from the user.
    std::optional<std::string> nom;
    // A document with several kept distributions: the user says which.
    if (const auto noms = noms_retenus(chemin); noms.size() > 1) {
        QStringList elements;
        for (const auto& n : noms) elements << depuis_utf8(n);
        const auto rang = dialogues_.choisir_element(
            &fenetre_, depuis_utf8("Choisir la répartition de référence"),
            depuis_utf8("Répartition retenue de " + document::nom_fichier(chemin) + " :"),
            elements);
        // Cancelling, or a rank outside the list, leaves the current reference as it was.
        if (!rang || *rang < 0 || static_cast<std::size_t>(*rang) >= noms.size()) return;
        nom = noms[static_cast<std::size_t>(*rang)];
    }
    moteur::Solution reference;
    try {
        reference = document::lire_reference(chemin, nom);
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(&fenetre_, QStringLiteral("Erreur"), depuis_utf8(erreur.what()));
        return;
    }
    // A distribution picked among several shows both names, as in "prefs.json — Projet A";
    // otherwise the file name stands alone.
    choisir(std::move(reference), document::nom_fichier(chemin) + (nom ? " — " + *nom : ""));
}

void ReferenceResultats::choisir(std::optional<moteur::Solution> reference,
                                 const std::string& nom) {
    if (reference) {
        // The warning doesn't stop the choice: the reference is still applied, absent teachers
        // included.
        const auto absents = moteur::enseignants_hors_departement(*reference, fenetre_.enseignants);
        if (!absents.empty()) {
            std::string liste;
            for (const auto& absent : absents) liste += (liste.empty() ? "" : ", ") + absent;
            dialogues_.avertissement(
                &fenetre_, QStringLiteral("Attention"),
                depuis_utf8("La référence nomme des enseignants absents de l'équipe, qui ne "
                            "comptent pas : " +
                            liste));
        }
        // The name is recorded while `reference` still holds the distribution, since it is moved
        // into the parameters further down. Entries are only added, and nom() searches from the
        // end.
        noms_.emplace_back(*reference, nom);
    }
    // Starts from a copy of the sort panel's parameters, so that changing the reference keeps the
    // other settings.
    moteur::ParametresCriteres parametres = fenetre_.criteres_tri->parametres();
    // Choosing the reference already in force, or none when there is none, asks no work of the
    // window.
    if (parametres.reference == reference) return;
    parametres.reference = std::move(reference);
    fenetre_.changer_parametres(std::move(parametres));
}

// Compares whole distributions, so a name is found again even after other references were chosen
// in between. A reference that was never named here gets the general wording at the end.
std::string ReferenceResultats::nom() const {
    const auto& reference = fenetre_.vue.parametres().reference;
    if (!reference) return AUCUNE;
    // The latest name given to this distribution.
    for (auto it = noms_.rbegin(); it != noms_.rend(); ++it)
        if (it->first == *reference) return it->second;
    return "répartition choisie";
}

// The name is tied to the reference the view holds at this moment, so the view must have its
// reference back before the call. With no reference or an empty name, only the button is
// refreshed.
void ReferenceResultats::reprendre(const std::string& nom) {
    if (const auto& reference = fenetre_.vue.parametres().reference; reference && !nom.empty())
        noms_.emplace_back(*reference, nom);
    afficher();
}

void ReferenceResultats::afficher() { bouton->setText(depuis_utf8(nom() + " ▾")); }

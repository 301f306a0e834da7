/*
 * Keeps solutions of the results window under names, lets the user come back to them, compare,
 * rename or delete them, and exports the view to a spreadsheet. The kept ones live in a
 * CarnetRetenues, the panel's own until `utiliser` gives it another; when it signals a change, the
 * list is refilled and the buttons follow. A row of the list is the index of a distribution in the
 * notebook, and the actions rely on that. Those that need the view read it from the results window
 * and give up while one of its jobs runs.
 */
#include "interface/retenues_resultats.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/document_recherche.h"
#include "document/preferences.h"
#include "export/classeur.h"
#include "export/mention_vue.h"
#include "export/nom_fichier.h"
#include "interface/boutons.h"
#include "interface/carnet_retenues.h"
#include "interface/dialogue_comparaison.h"
#include "interface/dialogues.h"
#include "interface/fenetre_resultats.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "interface/tri_resultats.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/vue/rang_solution.h"
#include "moteur/vue/verification_repartition.h"

using textes::depuis_utf8;

// The panel starts on a notebook of its own, so carnet_ is set before a button can need it;
// ouvrir_resultats then gives it the main window's.
RetenuesResultats::RetenuesResultats(FenetreResultats& fenetre, Dialogues& dialogues)
    : QGroupBox(depuis_utf8("⭐ Répartitions retenues")),
      fenetre_(fenetre),
      dialogues_(dialogues),
      propre_(new CarnetRetenues(this)) {
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(10, 6, 10, 6);
    auto* boutons = new QHBoxLayout;
    const auto bouton = [&](const char* texte, void (RetenuesResultats::*action)()) {
        return bouton_de_bande(boutons, texte, this, action);
    };
    btn_retenir = bouton("⭐ Retenir", &RetenuesResultats::retenir);
    btn_reprendre = bouton("↩️ Reprendre", &RetenuesResultats::reprendre);
    btn_comparer = bouton("⚖️ Comparer", &RetenuesResultats::comparer);
    btn_renommer = bouton("✏️ Renommer", &RetenuesResultats::renommer);
    btn_supprimer = bouton("🗑️ Supprimer", &RetenuesResultats::supprimer);
    btn_retenir->setToolTip(depuis_utf8(
        "Garder la solution affichée sous un nom, avec ses fixations et son tri, dans le "
        "fichier de préférences"));
    btn_reprendre->setToolTip(
        depuis_utf8("Revenir aux fixations et au tri de la répartition choisie dans la liste, et "
                    "l'afficher (double-clic sur la répartition)"));
    btn_comparer->setToolTip(depuis_utf8(
        "Mettre côte à côte deux ou trois répartitions (choisissez-les dans la liste)"));
    boutons->addStretch(1);
    disposition->addLayout(boutons);
    liste = new QListWidget;
    // Several rows can be selected for comparer; the other actions on a row go through
    // selection(), which wants exactly one.
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setMaximumHeight(80);
    disposition->addWidget(liste);
    connect(liste, &QListWidget::itemSelectionChanged, this,
            &RetenuesResultats::mettre_a_jour_boutons);
    connect(liste, &QListWidget::itemDoubleClicked, this, &RetenuesResultats::reprendre);
    // Last, because it fills the list and sets the buttons created above.
    utiliser(*propre_);
}

void RetenuesResultats::utiliser(CarnetRetenues& carnet) {
    // Without this, a change in the former notebook would still refill the list. The test covers
    // the first call, from the constructor, when there is none yet.
    if (carnet_) disconnect(carnet_, nullptr, this, nullptr);
    carnet_ = &carnet;
    connect(carnet_, &CarnetRetenues::modifie, this, &RetenuesResultats::afficher);
    afficher();
}

void RetenuesResultats::afficher() {
    liste->clear();
    const auto& retenues = carnet_->retenues();
    for (std::size_t i = 0; i < retenues.size(); ++i) {
        const auto& etat = carnet_->etat(i);
        // A distribution without a state, or whose state is not valid, gets the warning sign; the
        // optional is tested before it is read.
        const bool valide = etat && etat->valide();
        auto* item = new QListWidgetItem(depuis_utf8((valide ? "⭐ " : "⚠️ ") + retenues[i].nom +
                                                     " — " + carnet_->texte_etat(i)),
                                         liste);
        item->setToolTip(depuis_utf8(carnet_->texte_etat_exact(i)));
    }
    liste->setVisible(!retenues.empty());
    mettre_a_jour_boutons();
}

void RetenuesResultats::mettre_a_jour_boutons() {
    const bool solution = fenetre_.vue.size() > 0;
    btn_retenir->setEnabled(solution);
    // The solution on screen counts as a candidate: with one, a single kept distribution is enough
    // to compare; without one, two are needed.
    btn_comparer->setEnabled(candidats().size() >= 2);
    btn_reprendre->setEnabled(selection().has_value());
    btn_renommer->setEnabled(selection().has_value());
    btn_supprimer->setEnabled(selection().has_value());
}

// Several selected rows give no value, just like none, so an action on one distribution cannot
// pick among them by chance.
std::optional<std::size_t> RetenuesResultats::selection() const {
    const auto lignes = liste->selectionModel()->selectedRows();
    if (lignes.size() != 1) return std::nullopt;
    return static_cast<std::size_t>(lignes.front().row());
}

// Asks until the name can be used or the user cancels, which gives nullopt. `sauf` is the index of
// the distribution being renamed, whose own name is not a duplicate.
std::optional<std::string> RetenuesResultats::demander_nom(const QString& titre,
                                                           const QString& propose,
                                                           std::optional<std::size_t> sauf) {
    QString texte = propose;
    for (;;) {
        const auto saisie = dialogues_.saisir_nom(&fenetre_, titre,
                                                  QStringLiteral("Nom de la répartition :"), texte);
        if (!saisie) return std::nullopt;
        // The text as typed goes back into the next prompt, so a refused name can be corrected
        // rather than typed again.
        texte = *saisie;
        const std::string nom(nombres::sans_espaces(textes::vers_utf8(texte)));
        // When entry 2 is renamed, its own name is found at 2, equals `sauf` and passes, while a
        // name found at 0 is refused. For a new distribution `sauf` is nullopt, so a name already
        // present is refused wherever it is.
        const auto existante = carnet_->chercher(nom);
        if (nom.empty())
            dialogues_.avertissement(&fenetre_, QStringLiteral("Attention"),
                                     QStringLiteral("Veuillez entrer un nom."));
        else if (existante && existante != sauf)
            dialogues_.avertissement(
                &fenetre_, QStringLiteral("Attention"),
                depuis_utf8("Une répartition retenue s'appelle déjà « " + nom + " »."));
        else
            return nom;
    }
}

void RetenuesResultats::echec(const std::exception& erreur) {
    dialogues_.erreur(&fenetre_, QStringLiteral("Erreur"),
                      depuis_utf8(std::string("Erreur lors de la sauvegarde : ") + erreur.what()));
}

// The distribution and its state are complete before the notebook is touched, so cancelling the
// name or the file choice changes nothing.
void RetenuesResultats::retenir() {
    // While a job of the window runs, its view is about to change.
    if (fenetre_.tache->en_cours()) return;
    if (fenetre_.vue.size() == 0) return;
    const auto nom =
        demander_nom(depuis_utf8("⭐ Retenir"),
                     depuis_utf8(document::nom_propose(carnet_->retenues())), std::nullopt);
    if (!nom) return;
    try {
        document::RepartitionRetenue retenue{*nom, fenetre_.solution_affichee(),
                                             fenetre_.vue.fixations(), fenetre_.vue.criteres()};
        // Checked against the search's state, as the window shows it.
        moteur::EtatRepartition etat = dans_etat(fenetre_.etat, [&] {
            return moteur::verifier_repartition(retenue.repartition, fenetre_.vue.toutes(),
                                                fenetre_.contraintes, fenetre_.niveaux_souhaites,
                                                fenetre_.nb_niveaux_max);
        });
        // retenue and etat are moved from in this branch, so it must return before the code below
        // uses them.
        if (const auto chemin = carnet_->fichier()) {
            carnet_->ajouter(*chemin, std::move(retenue), std::move(etat),
                             fenetre_.vue.toutes().size());
            return;
        }
        // No document file yet: the department goes into the one the user chooses, with it.
        const auto choix = dialogues_.fichier_a_enregistrer(
            &fenetre_, depuis_utf8("Enregistrer les préférences sous..."),
            types_fichier_preferences(), QStringLiteral(".json"), QString(), QString());
        if (!choix || choix->isEmpty()) return;
        carnet_->ajouter_dans_nouveau(
            textes::chemin_depuis(*choix),
            dans_etat(fenetre_.etat,
                      [&] {
                          return document::document_de_la_recherche(
                              fenetre_.contraintes, fenetre_.niveaux_souhaites,
                              fenetre_.nb_niveaux_max, fenetre_.etablissement, fenetre_.matiere);
                      }),
            std::move(retenue), std::move(etat), fenetre_.vue.toutes().size());
    } catch (const moteur::Erreur& erreur) {
        echec(erreur);
    }
}

// Sorts out which of the kept criteria this window can offer, then has the window restore the
// rest. The dropped ones are explained to the user once the job has ended, not before.
void RetenuesResultats::reprendre() {
    if (fenetre_.tache->en_cours()) return;
    const auto i = selection();
    if (!i) return;
    // A copy, since the callback below still reads it after the job, when the notebook's list may
    // have changed.
    const document::RepartitionRetenue retenue = carnet_->retenues()[*i];
    // As "Trier par" and "puis par" would offer them: the wishes' criterion with the search's
    // wishes, the reference's once a reference is chosen.
    const std::vector<moteur::Tri> offerts = fenetre_.criteres_tri->criteres_offerts();
    std::vector<moteur::Tri> criteres;
    QStringList ecarts;
    // The remaining criteria keep their order. If the distribution was sorted by another offered
    // criterion, then by continuite, and no reference is chosen, criteres holds that first one
    // alone and ecarts gets one line.
    for (const moteur::Tri tri : retenue.criteres) {
        if (std::find(offerts.begin(), offerts.end(), tri) != offerts.end()) {
            criteres.push_back(tri);
            continue;
        }
        ecarts << depuis_utf8(
            "Le tri de « " + retenue.nom + " » est repris sans « " + rapports::libelle_tri(tri) +
            " » : " +
            (tri == moteur::Tri::continuite
                 ? "choisissez d'abord une référence (Référence : …), puis reprenez-la."
                 : "cette recherche n'a pas de vœux."));
    }
    // The callback runs only when the job succeeds, so a cancelled return shows none of these
    // warnings.
    fenetre_.reprendre_vue(
        retenue.fixations, std::move(criteres), retenue.repartition,
        [this, retenue, ecarts]() mutable {
            // changer_vue falls back to the first solution without saying so; comparing the groups
            // shown with those asked for is how the fallback is noticed.
            if (!moteur::memes_groupes(fenetre_.solution_affichee(), retenue.repartition))
                ecarts << depuis_utf8("« " + retenue.nom +
                                      " » n'est pas parmi les solutions affichées avec ces "
                                      "fixations et ce tri : la première est affichée.");
            if (!ecarts.isEmpty())
                dialogues_.avertissement(&fenetre_, QStringLiteral("Attention"),
                                         ecarts.join(QLatin1Char('\n')));
        });
}

void RetenuesResultats::renommer() {
    const auto i = selection();
    if (!i) return;
    const auto nom =
        demander_nom(QStringLiteral("Renommer"), depuis_utf8(carnet_->retenues()[*i].nom), i);
    // demander_nom accepts an unchanged name, as it is given `i`; it stops here without writing
    // the file.
    if (!nom || *nom == carnet_->retenues()[*i].nom) return;
    try {
        const auto chemin = carnet_->fichier();
        // Thrown inside the try so that the lack of a file reaches the user through echec, like a
        // failed write.
        if (!chemin) throw moteur::Erreur("aucun fichier de préférences");
        carnet_->renommer(*chemin, *i, *nom);
    } catch (const moteur::Erreur& erreur) {
        echec(erreur);
    }
}

void RetenuesResultats::supprimer() {
    const auto i = selection();
    if (!i) return;
    const std::string nom = carnet_->retenues()[*i].nom;
    if (!dialogues_.question(&fenetre_, QStringLiteral("Confirmation"),
                             depuis_utf8("Supprimer la répartition retenue « " + nom + " » ?")))
        return;
    try {
        const auto chemin = carnet_->fichier();
        if (!chemin) throw moteur::Erreur("aucun fichier de préférences");
        carnet_->supprimer(*chemin, *i);
    } catch (const moteur::Erreur& erreur) {
        echec(erreur);
    }
}

// The order matters to comparer: the solution on screen, if there is one, is at 0 and the kept
// ones follow in list order.
std::vector<rapports::Candidat> RetenuesResultats::candidats() const {
    std::vector<rapports::Candidat> liste_candidats;
    if (fenetre_.vue.size() > 0)
        liste_candidats.push_back({"Solution n° " + nombres::entier(fenetre_.index_actuel + 1),
                                   fenetre_.solution_affichee(), fenetre_.vue.criteres()});
    for (const auto& retenue : carnet_->retenues())
        liste_candidats.push_back({retenue.nom, retenue.repartition, retenue.criteres});
    return liste_candidats;
}

void RetenuesResultats::comparer() {
    if (fenetre_.tache->en_cours()) return;
    const auto offerts = candidats();
    if (offerts.size() < 2) return;
    // The kept ones selected in the list (up to three); with one or none, the solution on
    // screen and the first kept ones fill the comparison up to two.
    const std::size_t decalage = fenetre_.vue.size() > 0 ? 1 : 0;
    std::vector<std::size_t> choisis;
    // A row is shifted by decalage to its candidate: row 0 is candidate 1 when there is a solution
    // on screen, candidate 0 otherwise.
    for (const auto& ligne : liste->selectionModel()->selectedRows())
        choisis.push_back(static_cast<std::size_t>(ligne.row()) + decalage);
    // Sorted before the cut, as the selection promises no order: rows 4, 0, 2, 1 with a solution
    // on screen become 1, 2, 3, 5, of which 1, 2, 3 stay.
    std::sort(choisis.begin(), choisis.end());
    if (choisis.size() > 3) choisis.resize(3);
    // Adds the lowest candidates not yet chosen. With row 2 selected and a solution on screen, 3
    // is joined by 0; with nothing selected, 0 and 1 are taken. There are at least two candidates
    // here, so two are reached.
    for (std::size_t i = 0; choisis.size() < 2 && i < offerts.size(); ++i)
        if (std::find(choisis.begin(), choisis.end(), i) == choisis.end()) choisis.push_back(i);
    std::sort(choisis.begin(), choisis.end());
    // Modal over the results window, without a loop of its own; deleted when closed.
    auto* dialogue = new DialogueComparaison(
        &fenetre_, dialogues_, offerts, fenetre_.enseignants, fenetre_.niveaux, fenetre_.data,
        fenetre_.etablissement, fenetre_.matiere, fenetre_.etat, fenetre_.dossier_exports(),
        fenetre_.vue.parametres());
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->choisir(choisis);
    dialogue->open();
}

// Writes the view, the position of the solution on screen and the notebook's verifiees() into a
// workbook. Its failures have their own message, since echec speaks of saving.
void RetenuesResultats::exporter_tableur() {
    if (fenetre_.tache->en_cours()) return;
    const auto choix = dialogues_.fichier_a_enregistrer(
        &fenetre_, QStringLiteral("Exporter en tableur"),
        {{QStringLiteral("Classeurs Excel"), QStringLiteral("*.xlsx")},
         {QStringLiteral("Tous les fichiers"), QStringLiteral("*.*")}},
        QStringLiteral(".xlsx"),
        depuis_utf8(rapports::get_nom_fichier_defaut("xlsx", fenetre_.matiere)),
        fenetre_.dossier_exports());
    if (!choix) return;
    const auto chemin = textes::chemin_depuis(*choix);
    try {
        rapports::ecrire_classeur(
            chemin, dans_etat(fenetre_.etat, [&] {
                return rapports::contenu_classeur(
                    fenetre_.vue, static_cast<std::uint64_t>(fenetre_.index_actuel),
                    carnet_->verifiees(), fenetre_.etablissement, fenetre_.matiere);
            }));
        dialogues_.information(&fenetre_, depuis_utf8("Export terminé"),
                               depuis_utf8("Export terminé : " + document::nom_fichier(chemin)));
    } catch (const moteur::Erreur& erreur) {
        dialogues_.erreur(&fenetre_, QStringLiteral("Erreur"),
                          depuis_utf8(std::string("Erreur lors de l'export : ") + erreur.what()));
    }
}

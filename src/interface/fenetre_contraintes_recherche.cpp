// The constraints window's search: the inputs are read from the grid and the engine takes the
// window's tables on the GUI thread; the count, and the explanation when nothing is found, run
// as a job, which the user may cancel.

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "interface/dialogues.h"
#include "interface/explication_contraintes.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "interface/tache_moteur.h"
#include "interface/textes.h"
#include "moteur/departement/entrees_recherche.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/preparation_recherche.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"

using textes::depuis_utf8;
using textes::vers_utf8;

namespace {

const QString ERREUR = QStringLiteral("Erreur");
const QString RECHERCHE_TERMINEE = depuis_utf8("Recherche terminée");

// What the search command changes before its count starts: put back when the user cancels.
struct AvantRecherche {
    moteur::EtatMoteur etat;
    CopiesMoteur copies;
    std::string etablissement;
    std::string matiere;
};

}  // namespace

void FenetreContraintes::lancer_recherche() {
    if (tache->en_cours()) return;
    auto& principale = *parent_principal;
    auto avant = std::make_shared<const AvantRecherche>(
        AvantRecherche{moteur::copie_independante(moteur::etat()), principale,
                       principale.etablissement, principale.matiere});
    // The school and subject reach the main window and its title, also when the search is then
    // refused; trimmed, as the save writes them.
    const std::string etablissement_saisi(
        nombres::sans_espaces(vers_utf8(var_etablissement.texte())));
    const std::string matiere_saisie(nombres::sans_espaces(vers_utf8(var_matiere.texte())));
    principale.etablissement = etablissement_saisi;
    principale.matiere = matiere_saisie;
    principale.mettre_a_jour_titre();

    if (!compatible_globale) {
        const auto [hp, hsa] = calculer_total_hp_enseignants();
        const moteur::TotauxHeures totaux{calculer_total_heures_niveaux(), hp, hsa};
        dialogues().erreur(parent, ERREUR, depuis_utf8(moteur::message_refus_recherche(totaux)));
        return;
    }

    const auto echec = [this](const std::exception& erreur) {
        dialogues().erreur(
            parent, ERREUR,
            QStringLiteral("Erreur lors de la recherche : ") + depuis_utf8(erreur.what()));
        statusbar->setText(depuis_utf8("❌ Erreur"));
    };
    moteur::EntreesRecherche entrees;
    try {
        // The engine also takes the window's level table, teacher list and global maximum, as
        // loading the saved document would: the search, the results window and the reports then
        // all see what the user sees here.
        const auto lignes = lignes_saisie();
        entrees = moteur::preparer_recherche({niveaux_data_liste, niveaux_liste, enseignants_liste,
                                              nb_niveaux_max_effectif, lignes});
    } catch (const moteur::ErreurAdoption& erreur) {
        echec(erreur);
        return;
    } catch (const moteur::Erreur& erreur) {
        dialogues().erreur(parent, ERREUR, depuis_utf8(erreur.what()));
        return;
    }

    std::optional<moteur::DonneesSolutions> donnees;
    try {
        principale.mettre_a_jour_donnees();
        principale.mettre_a_jour_affichage();
        statusbar->setText(depuis_utf8("⏳ Recherche en cours..."));
        donnees = moteur::donnees_recherche(entrees.contraintes, entrees.niveaux_souhaites,
                                            entrees.nb_niveaux_max, enseignants_liste);
    } catch (const std::exception& erreur) {
        echec(erreur);
        return;
    }

    // What the explanation reads when nothing is found, copied from the state the search saw.
    auto entree_explication = explication_contraintes::entree(entrees, enseignants_liste);
    auto travail = [this, donnees = std::move(donnees), entrees,
                    entree_explication = std::move(entree_explication), etablissement_saisi,
                    matiere_saisie](const Avancement& avancement) -> TacheMoteur::Suite {
        // Exact within about a second of count, a depth-first search beyond.
        auto limites = moteur::LimitesComptage::avec_budget();
        limites.arret = avancement.arret();
        moteur::ListeSolutions solutions = moteur::compter_solutions(donnees, limites);
        if (!solutions.exacte()) {
            // Beyond the exact count: the solutions the results window lists and the estimate
            // of their number are found here, away from the window.
            avancement.etape(depuis_utf8("Recherche des premières répartitions…"));
            solutions.existe(FenetreResultats::MAX_AFFICHEES);
            solutions.estimation();
        }
        std::optional<moteur::Explication> explication;
        if (solutions.empty() && entree_explication) {
            avancement.etape(depuis_utf8("Recherche des causes…"));
            explication =
                explication_contraintes::expliquer(*entree_explication, {.arret = limites.arret});
        }
        return [this, solutions, explication, entrees, etablissement_saisi, matiere_saisie] {
            montrer_resultat_recherche(solutions, explication, entrees, etablissement_saisi,
                                       matiere_saisie);
        };
    };
    const auto annulee = [this, avant] {
        auto& principale = *parent_principal;
        moteur::etat() = avant->etat;
        static_cast<CopiesMoteur&>(principale) = avant->copies;
        principale.etablissement = avant->etablissement;
        principale.matiere = avant->matiere;
        principale.mettre_a_jour_titre();
        principale.mettre_a_jour_affichage();
        statusbar->setText(depuis_utf8("Recherche annulée"));
    };
    tache->lancer(depuis_utf8("Recherche des répartitions…"), std::move(travail), annulee, echec);
}

void FenetreContraintes::montrer_resultat_recherche(
    const moteur::ListeSolutions& solutions, const std::optional<moteur::Explication>& explication,
    const moteur::EntreesRecherche& entrees, const std::string& etablissement_saisi,
    const std::string& matiere_saisie) {
    const QString nombre = textes::solutions_trouvees(solutions);
    parent_principal->set_solutions(solutions, entrees.contraintes, entrees.niveaux_souhaites,
                                    entrees.nb_niveaux_max, etablissement_saisi, matiere_saisie,
                                    entrees.voeux);
    if (solutions.empty()) {
        statusbar->setText(depuis_utf8("❌ Aucune solution trouvée"));
        const QString texte =
            depuis_utf8("Aucune solution trouvée.\nVérifiez vos contraintes ou assouplissez-les.");
        if (!explication) {
            dialogues().avertissement(parent, RECHERCHE_TERMINEE, texte);
            return;
        }
        // The change the user picks goes into the grid; "Appliquer et relancer" searches again
        // once this search has returned.
        const auto choix = dialogues().avertissement_explique(
            parent, RECHERCHE_TERMINEE, texte, explication_contraintes::pourquoi(*explication));
        if (choix && choix->rang >= 0 &&
            static_cast<std::size_t>(choix->rang) < explication->assouplissements.size()) {
            explication_contraintes::appliquer(*this, explication->assouplissements[choix->rang]);
            if (choix->relancer) QTimer::singleShot(0, this, &FenetreContraintes::lancer_recherche);
        }
        return;
    }
    statusbar->setText(depuis_utf8("✅ ") + nombre);
    dialogues().information(parent, RECHERCHE_TERMINEE,
                            nombre + depuis_utf8(" !\n\nCliquez sur 'Voir les résultats' dans la "
                                                 "fenêtre principale."));
    // Straight away: the hours were synchronised and the main window refreshed before the
    // search. Unsaved changes are asked about first; the user may keep the window open, or
    // drop them (the solutions keep the state their search saw).
    switch (demander_enregistrement()) {
        case Fin::rester:
            return;
        case Fin::abandonner:
            parent_principal->revenir_a_l_etat_enregistre();
            break;
        case Fin::poursuivre:
            break;
    }
    detruire_fenetre();
}

/*
 * Asks the engine to explain a search without solution, words the answer for the dialogue and
 * writes a chosen change into the constraints grid. Data goes from `entree`, which gathers what
 * the engine reads, to `expliquer`, then to `pourquoi`, which converts the UTF-8 texts to Qt
 * strings. A change taken from the same explanation goes to `appliquer`, which writes to widgets
 * and, for the block split, to the teacher's record too, so it belongs on the GUI thread. In the
 * first two steps an engine error becomes an empty result.
 */
#include "interface/explication_contraintes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "interface/fenetre_contraintes.h"
#include "interface/style.h"
#include "interface/textes.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;

namespace explication_contraintes {

std::optional<moteur::EntreeExplication> entree(const moteur::EntreesRecherche& entrees,
                                                const std::vector<std::string>& enseignants) {
    try {
        return moteur::lire_entree_explication(entrees.contraintes, entrees.niveaux_souhaites,
                                               entrees.nb_niveaux_max, enseignants);
    } catch (const moteur::Erreur&) {
        return std::nullopt;
    }
}

std::optional<moteur::Explication> expliquer(const moteur::EntreeExplication& entree,
                                             const moteur::LimitesComptage& limites) {
    // An exception that is not a moteur::Erreur passes through to the caller, who must be ready
    // for it.
    try {
        return moteur::expliquer(entree, limites);
    } catch (const moteur::Erreur&) {
        return std::nullopt;
    }
}

Dialogues::Pourquoi pourquoi(const moteur::Explication& explication) {
    Dialogues::Pourquoi p;
    for (const auto& cause : explication.causes) p.causes << depuis_utf8(cause.message);
    // The order of `assouplissements` is kept, so a position in the displayed list is also the
    // position of the change in the explanation.
    for (const auto& a : explication.assouplissements)
        p.assouplissements << depuis_utf8(a.message + " : " +
                                          moteur::texte_solutions(a.nombre_solutions));
    p.introduction = depuis_utf8(moteur::introduction(explication));
    p.note = depuis_utf8(moteur::note(explication));
    return p;
}

void appliquer(FenetreContraintes& fenetre, const moteur::Assouplissement& a) {
    using moteur::TypeAssouplissement;
    // A pair holds its changes in `changements`, and each goes through this same function. The
    // return comes before the row lookup because the pair's own teacher and level are not read.
    if (a.type == TypeAssouplissement::paire) {
        for (const auto& changement : a.changements) appliquer(fenetre, changement);
        return;
    }
    LigneSaisie* ligne = fenetre.ligne_de(a.enseignant);
    if (!ligne) return;
    // Null when the row has no such level; the cases that use it test it first and then write
    // nothing.
    auto* niveau = ligne->niveaux.chercher(a.niveau);
    const auto ecrire = [](ChampTexte& champ, const QString& texte) {
        champ.set(texte);
        style::surligner(champ.widget(), DUREE_SURBRILLANCE_MS);
    };
    switch (a.type) {
        case TypeAssouplissement::max:
            // With "Fixe" ticked the new maximum is the fixed count, as the change counted it;
            // an empty maximum fixes nothing.
            if (niveau)
                ecrire((*niveau)->max,
                       a.entier ? depuis_utf8(nombres::entier(*a.entier)) : QString());
            break;
        case TypeAssouplissement::fixe:
            if (niveau) {
                (*niveau)->fixe.set(false);
                style::surligner((*niveau)->fixe.widget(), DUREE_SURBRILLANCE_MS);
            }
            break;
        case TypeAssouplissement::hsa:
            ecrire(ligne->hsa, depuis_utf8(nombres::decimal(a.heures)));
            break;
        case TypeAssouplissement::hp:
            ecrire(ligne->hp, depuis_utf8(nombres::decimal(a.heures)));
            break;
        case TypeAssouplissement::nb_niveaux_max:
            // Without a value the field stays as it is, unlike `max` above, where no value empties
            // the field.
            if (a.entier) ecrire(ligne->nb_niveaux_max, depuis_utf8(nombres::entier(*a.entier)));
            break;
        case TypeAssouplissement::niveau_souhait:
            ligne->niveau_souhait.set(QString());
            // This field is a choice among buttons, so the mark goes on the button of the value
            // just set.
            style::surligner(ligne->niveau_souhait.bouton(QString()), DUREE_SURBRILLANCE_MS);
            break;
        case TypeAssouplissement::blocs:
            ecrire(ligne->bloc1, QString());
            ecrire(ligne->bloc2, QString());
            // Empty block fields leave the record's split as it was at the next
            // synchronisation: the split goes from the record too, so that the next search
            // counts what was announced.
            if (const auto fiche = moteur::fiche_enseignant(a.enseignant))
                fiche->contrainte_repartition = nullptr;
            break;
        case TypeAssouplissement::fixation:  // pins belong to the results, not to the grid
        case TypeAssouplissement::paire:
            break;
    }
}

}  // namespace explication_contraintes

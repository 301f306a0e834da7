#include "interface/explication_contraintes.h"

#include "interface/fenetre_contraintes.h"
#include "interface/textes.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"
#include "moteur/nombres.h"

using textes::depuis_utf8;

namespace explication_contraintes {

std::optional<moteur::Explication> expliquer(const moteur::EntreesRecherche& entrees,
                                             const std::vector<std::string>& enseignants,
                                             const moteur::LimitesComptage& limites) {
    try {
        return moteur::expliquer_absence_de_solution(entrees.contraintes, entrees.niveaux_souhaites,
                                                     entrees.nb_niveaux_max, enseignants, limites);
    } catch (const moteur::Erreur&) {
        return std::nullopt;
    }
}

Dialogues::Pourquoi pourquoi(const moteur::Explication& explication) {
    Dialogues::Pourquoi p;
    for (const auto& cause : explication.causes) p.causes << depuis_utf8(cause.message);
    for (const auto& a : explication.assouplissements)
        p.assouplissements << depuis_utf8(a.message + " : " +
                                          moteur::texte_solutions(a.nombre_solutions));
    return p;
}

void appliquer(FenetreContraintes& fenetre, const moteur::Assouplissement& a) {
    using moteur::TypeAssouplissement;
    LigneSaisie* ligne = fenetre.ligne_de(a.enseignant);
    if (!ligne) return;
    auto* niveau = ligne->niveaux.chercher(a.niveau);
    switch (a.type) {
        case TypeAssouplissement::max:
            // With "Fixe" ticked the new maximum is the fixed count, as the change counted it;
            // an empty maximum fixes nothing.
            if (niveau)
                (*niveau)->max.set(a.entier ? depuis_utf8(nombres::entier(*a.entier)) : QString());
            break;
        case TypeAssouplissement::fixe:
            if (niveau) (*niveau)->fixe.set(false);
            break;
        case TypeAssouplissement::hsa:
            ligne->hsa.set(depuis_utf8(nombres::decimal(a.hsa)));
            break;
        case TypeAssouplissement::nb_niveaux_max:
            if (a.entier) ligne->nb_niveaux_max.set(depuis_utf8(nombres::entier(*a.entier)));
            break;
        case TypeAssouplissement::niveau_souhait:
            ligne->niveau_souhait.set(QString());
            break;
        case TypeAssouplissement::blocs:
            ligne->bloc1.set(QString());
            ligne->bloc2.set(QString());
            // Empty block fields leave the record's split as it was at the next
            // synchronisation: the split goes from the record too, so that the next search
            // counts what was announced.
            if (const auto fiche = moteur::fiche_enseignant(a.enseignant))
                fiche->contrainte_repartition = nullptr;
            break;
    }
}

}  // namespace explication_contraintes

/*
 * Lays a solution out as a grid of teachers by levels, and turns the hours and mark of a row into
 * text. The caller chooses the teachers, levels and services, while the hours and the groups to
 * cover are asked of the engine. An engine error on one of these values leaves that value empty
 * and the rest of the grid stands.
 */
#include "export/detail_solution.h"

#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace rapports {

Horaires horaires_du_moteur() {
    Horaires horaires;
    for (const auto& [nom, fiche] : moteur::etat().data) horaires[nom] = fiche->horaire;
    return horaires;
}

const char* emoji(Marque marque) {
    switch (marque) {
        case Marque::respecte:
            return "✅";
        case Marque::hors_service:
            return "❌";
        case Marque::sans_fiche:
            // Shares the return after the switch, so that every path gives a text.
            break;
    }
    return "❓";
}

std::string texte_heures(const LigneDetail& ligne) {
    return ligne.heures ? nombres::une_decimale(*ligne.heures) + "h" : "?";
}

std::string texte_total(const LigneDetail& ligne) {
    if (!ligne.heures) return "?";
    return texte_heures(ligne) + " " + emoji(ligne.marque);
}

DetailSolution detail_solution(const moteur::Solution& solution,
                               const std::vector<std::string>& enseignants,
                               const std::vector<std::string>& niveaux, const Horaires& horaires) {
    DetailSolution detail;
    // One zero per level: index i means the same level in `groupes`, `effectifs` and `attendus`.
    detail.effectifs.assign(niveaux.size(), 0);
    // Stands in for a teacher absent from the solution, so that such a row follows the same path
    // as the others. It is declared outside the loop because `grp` refers to it.
    const moteur::AffectationEnseignant vide;
    for (const auto& nom : enseignants) {
        const moteur::AffectationEnseignant* trouvee = solution.chercher(nom);
        const moteur::AffectationEnseignant& grp = trouvee ? *trouvee : vide;
        LigneDetail ligne;
        ligne.nom = nom;
        for (std::size_t i = 0; i < niveaux.size(); ++i) {
            const std::int64_t* nombre = grp.chercher(niveaux[i]);
            ligne.groupes.push_back(nombre ? *nombre : 0);
            detail.effectifs[i] += ligne.groupes.back();
        }
        // A hand-edited level whose hours are not a number leaves this one cell unknown
        // instead of the whole table.
        try {
            ligne.heures = moteur::total_heures(grp);
        } catch (const moteur::Erreur&) {
        }
        const auto fiche = horaires.find(nom);
        // The mark needs both a record and a total; without either it keeps its initial value,
        // `sans_fiche`.
        if (fiche != horaires.end() && ligne.heures)
            ligne.marque = moteur::horaire_respecte(fiche->second, *ligne.heures)
                               ? Marque::respecte
                               : Marque::hors_service;
        ligne.nb_niveaux = moteur::nb_niveaux_utilises(grp);
        detail.lignes.push_back(std::move(ligne));
    }
    for (const auto& niveau : niveaux) {
        try {
            detail.attendus.emplace_back(moteur::effectif(niveau));
        } catch (const moteur::Erreur&) {
            // The empty entry keeps `attendus` aligned with `niveaux`. The failed call threw
            // before adding anything, so the level still gets a single entry.
            detail.attendus.emplace_back();
        }
    }
    return detail;
}

}  // namespace rapports

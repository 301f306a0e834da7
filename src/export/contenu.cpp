/*
 * Prepares the engine's data as rows and texts for the reports. Levels, teachers and expected
 * numbers are read from the engine's current state at each call, while the given solution supplies
 * the groups. Within a solution table, each list of numbers follows the engine's order of levels,
 * so one index serves them all.
 */
#include "export/contenu.h"

#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"

namespace rapports {

std::vector<LigneNiveau> lire_niveaux() {
    std::vector<LigneNiveau> lignes;
    for (const auto& niveau : moteur::etat().niveaux_data) {
        LigneNiveau ligne;
        ligne.nom = moteur::nom_niveau(niveau);
        moteur::heures_niveau(niveau);  // checks that the hours are a number
        // Read after the check above, and taken from the raw entry so that the hours are shown as
        // they were held.
        ligne.heures = nombres::tel_que_tenu(niveau.objet.at("heures"));
        ligne.groupes = moteur::groupes_niveau(niveau);
        ligne.max_par_enseignant = moteur::max_niveau(niveau);
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

std::int64_t somme_groupes(const std::vector<LigneNiveau>& niveaux) {
    std::int64_t somme = 0;
    for (const auto& niveau : niveaux) somme += niveau.groupes;
    return somme;
}

std::string texte_horaire(const moteur::FicheEnseignant& fiche) {
    const auto [base, sup] = fiche.horaire;
    std::string texte = nombres::decimal(base) + "h";
    // Extra hours are mentioned only when positive, so a pair of 18 and 0 shows the base alone.
    if (sup > 0.0) texte += " + " + nombres::decimal(sup) + "h supp.";
    return texte;
}

std::optional<std::string> texte_repartition(const moteur::FicheEnseignant& fiche) {
    const auto paire = moteur::textes_blocs(fiche);
    // No text when the record yields no pair of blocks, which callers must tell apart from an
    // empty string.
    if (!paire) return std::nullopt;
    return paire->first + "h + " + paire->second + "h";
}

const moteur::ContrainteNiveau* contrainte_saisie(const moteur::ContraintesUtilisateur& contraintes,
                                                  const std::string& enseignant,
                                                  const std::string& niveau) {
    // Two lookups, by teacher then by level; a miss at either gives null. The result points into
    // `contraintes`, which must outlive its use.
    const moteur::ContraintesEnseignant* par_niveau = contraintes.chercher(enseignant);
    return par_niveau ? par_niveau->chercher(niveau) : nullptr;
}

TableauSolution tableau_solution(const moteur::Solution& solution) {
    const auto& niveaux = moteur::etat().niveaux;
    TableauSolution tableau;
    // One zero per level, needed before the loop adds to the totals by index.
    tableau.effectifs.assign(niveaux.size(), 0);
    // Stands for a teacher missing from the solution, who still gets a row, with zeros. It lives
    // outside the loop as `grp` only refers to it.
    const moteur::AffectationEnseignant vide;
    // The engine's teachers decide the rows: a name found only in the solution has no row and does
    // not count in the totals.
    for (const auto& nom : moteur::etat().enseignants) {
        const moteur::AffectationEnseignant* trouve = solution.chercher(nom);
        const moteur::AffectationEnseignant& grp = trouve ? *trouve : vide;
        LigneSolution ligne{nom,
                            {},
                            nombres::une_decimale(moteur::total_heures(grp)),
                            moteur::nb_niveaux_utilises(grp)};
        for (std::size_t i = 0; i < niveaux.size(); ++i) {
            const std::int64_t* nombre = grp.chercher(niveaux[i]);
            ligne.groupes.push_back(nombre ? *nombre : 0);
            tableau.effectifs[i] += ligne.groupes.back();
        }
        tableau.lignes.push_back(std::move(ligne));
    }
    for (const auto& niveau : niveaux) tableau.attendus.push_back(moteur::effectif(niveau));
    return tableau;
}

}  // namespace rapports

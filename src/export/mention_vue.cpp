/*
 * Turns engine values into the French wording shown in windows and reports: sort orders, wishes,
 * pins, synthesis cells and the standing of a kept distribution. Each function builds a new string
 * from its arguments and shares no state with the others. Mentions are built in steps: a view
 * yields its criteria and pins, these become title and text pairs, and the pairs are joined on one
 * line.
 */
#include "export/mention_vue.h"

#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

namespace rapports {

std::string libelle_tri(moteur::Tri tri) {
    switch (tri) {
        case moteur::Tri::canonique:
            return "Ordre de recherche";
        case moteur::Tri::niveaux:
            return "Moins de niveaux par enseignant";
        case moteur::Tri::equilibre:
            return "Heures supplémentaires les mieux réparties";
        case moteur::Tri::voeux:
            return "Vœux les mieux respectés";
        case moteur::Tri::continuite:
            return "Au plus près de la référence";
    }
    // Reached only by a value that no case names. With no default case, a compiler's switch
    // warnings can point out an enumerator added later.
    return {};
}

std::string libelle_criteres(const std::vector<moteur::Tri>& criteres) {
    std::string texte;
    for (const auto tri : criteres) texte += (texte.empty() ? "" : ", puis ") + libelle_tri(tri);
    return texte.empty() ? libelle_tri(moteur::Tri::canonique) : texte;
}

std::string texte_voeu_manque(const moteur::VoeuManque& manque) {
    return "voulait " + nombres::entier(manque.voulu) + " × " + manque.niveau + ", en a " +
           nombres::entier(manque.obtenu);
}

std::string texte_voeux(const moteur::VoeuxEnseignant& voeux) {
    std::string texte;
    for (const auto& [niveau, groupes] : voeux)
        texte += (texte.empty() ? "" : ", ") + niveau + "×" + nombres::entier(groupes);
    return texte;
}

std::string texte_fixation(const moteur::Fixation& fixation) {
    return fixation.enseignant + ", " + nombres::entier(fixation.groupes) + " groupe(s) de " +
           fixation.niveau;
}

std::string texte_plage(const moteur::CaseSynthese& cellule) {
    if (cellule.forcee()) return nombres::entier(cellule.min);
    return nombres::entier(cellule.min) + "–" + nombres::entier(cellule.max);
}

// The order of the checks matters: an unsettled cell leaves first with its " ?", so a list joined
// by "ou" is only given for settled values.
std::string texte_valeurs(const moteur::CaseSynthese& cellule) {
    // A copy, because a cell without listed values has it filled from the keys of its solution
    // counts.
    std::vector<std::int64_t> valeurs = cellule.valeurs;
    if (valeurs.empty())
        for (const auto& [groupes, nombre] : cellule.solutions) valeurs.push_back(groupes);
    // Compares sizes only, so it relies on distinct values within the bounds: 0, 2, 3 between 0
    // and 3 gives 3 against 4, hence gaps.
    const bool plage_pleine =
        static_cast<std::int64_t>(valeurs.size()) == cellule.max - cellule.min + 1;
    // Values known only in part, beyond the exact count: the range of those found, marked as
    // not settled (the gaps may not be real, other values may exist).
    if (!cellule.determinee)
        return (cellule.min == cellule.max ? nombres::entier(cellule.min) : texte_plage(cellule)) +
               " ?";
    if (cellule.forcee() || valeurs.size() < 2 || plage_pleine) return texte_plage(cellule);
    std::string texte;
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        // For 0, 2, 3 the separators are ", " then " ou ", giving "0, 2 ou 3".
        if (i > 0) texte += i + 1 == valeurs.size() ? " ou " : ", ";
        texte += nombres::entier(valeurs[i]);
    }
    return texte;
}

// Runs are found only when the values are in ascending order; no values give an empty text.
std::string texte_valeurs_trouvees(const moteur::CaseSynthese& cellule) {
    std::string texte;
    const auto& v = cellule.valeurs;
    for (std::size_t i = 0; i < v.size();) {
        // A run of consecutive numbers as its ends.
        std::size_t fin = i;
        while (fin + 1 < v.size() && v[fin + 1] == v[fin] + 1) ++fin;
        if (!texte.empty()) texte += ", ";
        texte += nombres::entier(v[i]);
        // Two neighbours stay a list ("4, 5"); a dash needs at least three numbers, so 0, 1, 2
        // gives "0–2".
        if (fin > i) texte += (fin == i + 1 ? ", " : "–") + nombres::entier(v[fin]);
        i = fin + 1;
    }
    return texte;
}

std::string texte_etat_retenue(const moteur::EtatRepartition& etat, const moteur::Nombre& total) {
    // A known rank wins over the other two states, and the reason is used only when neither
    // applies.
    if (etat.rang)
        return "solution n° " + nombres::compte_groupe(*etat.rang) + " sur " +
               nombres::compte_groupe(total);
    if (etat.sans_rang) return "solution, de rang inconnu (nombre exact hors de portée)";
    return "ne respecte plus les contraintes : " + etat.raison;
}

Mentions mentions_vue(const moteur::VueSolutions& vue) {
    return mentions_vue(vue.criteres(), vue.fixations());
}

Mentions mentions_vue(const std::vector<moteur::Tri>& criteres,
                      const std::vector<moteur::Fixation>& fixations) {
    Mentions mentions;
    // The guard is needed because libelle_criteres names the canonical order for an empty list,
    // which would add a heading line to a plain report.
    if (!criteres.empty()) mentions.emplace_back("Tri", libelle_criteres(criteres));
    for (const auto& fixation : fixations) mentions.emplace_back("Fixé", texte_fixation(fixation));
    return mentions;
}

std::string mention_en_une_ligne(const moteur::VueSolutions& vue) {
    return mention_en_une_ligne(mentions_vue(vue));
}

std::string mention_en_une_ligne(const Mentions& mentions) {
    std::string ligne;
    for (const auto& [titre, texte] : mentions) {
        if (!ligne.empty()) ligne += " ; ";
        ligne += titre + " : " + texte;
    }
    return ligne;
}

}  // namespace rapports

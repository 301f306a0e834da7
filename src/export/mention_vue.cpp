#include "export/mention_vue.h"

#include "moteur/nombres.h"

namespace rapports {

std::string libelle_tri(moteur::Tri tri) {
    switch (tri) {
        case moteur::Tri::canonique:
            return "Ordre de recherche";
        case moteur::Tri::niveaux:
            return "Moins de niveaux par enseignant";
        case moteur::Tri::equilibre:
            return "Heures supplémentaires les mieux réparties";
    }
    return {};
}

std::string texte_fixation(const moteur::Fixation& fixation) {
    return fixation.enseignant + ", " + nombres::entier(fixation.groupes) + " groupe(s) de " +
           fixation.niveau;
}

std::string texte_plage(const moteur::CaseSynthese& cellule) {
    if (cellule.forcee()) return nombres::entier(cellule.min);
    return nombres::entier(cellule.min) + "–" + nombres::entier(cellule.max);
}

Mentions mentions_vue(const moteur::VueSolutions& vue) {
    std::vector<std::pair<std::string, std::string>> mentions;
    if (vue.tri() != moteur::Tri::canonique) mentions.emplace_back("Tri", libelle_tri(vue.tri()));
    for (const auto& fixation : vue.fixations())
        mentions.emplace_back("Fixé", texte_fixation(fixation));
    return mentions;
}

std::string mention_en_une_ligne(const moteur::VueSolutions& vue) {
    std::string ligne;
    for (const auto& [titre, texte] : mentions_vue(vue)) {
        if (!ligne.empty()) ligne += " ; ";
        ligne += titre + " : " + texte;
    }
    return ligne;
}

}  // namespace rapports

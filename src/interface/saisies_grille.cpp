/*
 * Carries what was typed in the constraints grid over a rebuild of its rows. The constructor
 * copies the fields, renommer_niveau() adapts the copy to a renamed level, and remettre() writes
 * it into the new rows. The copy must therefore be taken before the old rows go, and renamings
 * applied before remettre(), which matches teachers and levels by name.
 */
#include "interface/saisies_grille.h"

#include "interface/textes.h"

SaisiesGrille::SaisiesGrille(const Lignes& lignes) {
    for (const auto& [enseignant, ligne] : lignes) {
        Ligne& gardee = lignes_[enseignant];
        gardee.hp = ligne->hp.texte();
        gardee.hsa = ligne->hsa.texte();
        gardee.bloc1 = ligne->bloc1.texte();
        gardee.bloc2 = ligne->bloc2.texte();
        gardee.nb_niveaux_max = ligne->nb_niveaux_max.texte();
        gardee.niveau_souhait = ligne->niveau_souhait.texte();
        gardee.voeux = ligne->voeux;
        for (const auto& [niveau, champs] : ligne->niveaux)
            gardee.niveaux[niveau] = {champs->max.texte(), champs->fixe.coche()};
    }
}

void SaisiesGrille::renommer_niveau(const std::string& ancien, const std::string& nouveau) {
    if (ancien == nouveau) return;
    for (auto& [enseignant, gardee] : lignes_) {
        // The entry is taken out and put back under its new key, since a map's keys can't be
        // changed in place. A teacher without that level gives an empty handle and is skipped.
        if (auto valeurs = gardee.niveaux.extract(ancien)) {
            valeurs.key() = nouveau;
            gardee.niveaux.insert(std::move(valeurs));
        }
        if (textes::vers_utf8(gardee.niveau_souhait) == ancien)
            gardee.niveau_souhait = textes::depuis_utf8(nouveau);
        // A wish keeps its place among the teacher's wishes.
        if (auto voeu = gardee.voeux.find(ancien); voeu != gardee.voeux.end())
            voeu->first = nouveau;
    }
}

void SaisiesGrille::remettre(Lignes& lignes) const {
    for (auto& [enseignant, ligne] : lignes) {
        auto trouvee = lignes_.find(enseignant);
        // A teacher who wasn't in the grid before keeps the values the new row was built with.
        if (trouvee == lignes_.end()) continue;
        const Ligne& gardee = trouvee->second;
        ligne->hp.set(gardee.hp);
        ligne->hsa.set(gardee.hsa);
        // The first block fills the second; the second, put back after it, checks the pair.
        ligne->bloc1.set(gardee.bloc1);
        ligne->bloc2.set(gardee.bloc2);
        for (auto& [niveau, champs] : ligne->niveaux) {
            auto valeurs = gardee.niveaux.find(niveau);
            // Likewise for a level added since the copy.
            if (valeurs == gardee.niveaux.end()) continue;
            champs->max.set(valeurs->second.first);
            champs->fixe.set(valeurs->second.second);
        }
        ligne->nb_niveaux_max.set(gardee.nb_niveaux_max);
        const std::string souhait = textes::vers_utf8(gardee.niveau_souhait);
        // True only for a level that was in the old grid and is gone from the new one: a wish for
        // "3e" is cleared once 3e is removed. Any other choice is put back as it was.
        const bool niveau_retire =
            gardee.niveaux.contains(souhait) && !ligne->niveaux.contains(souhait);
        ligne->niveau_souhait.set(niveau_retire ? QString() : gardee.niveau_souhait);
        // Wishes for levels no longer in the row are dropped; the others keep their order.
        moteur::VoeuxEnseignant voeux;
        for (const auto& [niveau, groupes] : gardee.voeux)
            if (ligne->niveaux.contains(niveau)) voeux[niveau] = groupes;
        ligne->definir_voeux(std::move(voeux));
    }
}

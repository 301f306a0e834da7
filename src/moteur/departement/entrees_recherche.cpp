/*
 * Carries the texts of the constraints grid into the engine, in two independent ways.
 * synchroniser_data writes hours and blocks into the shared teacher records and silently passes
 * over what does not read. lire_entrees_recherche leaves the state alone and builds the search
 * inputs, raising an error on the first bad maximum. Both walk the teacher list rather than the
 * grid, so a row whose teacher is not listed has no effect.
 */
#include "moteur/departement/entrees_recherche.h"

#include <algorithm>
#include <memory>

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

void synchroniser_data(const std::vector<std::string>& enseignants_liste,
                       const LignesSaisie& lignes) {
    auto& data = etat().data;
    for (const auto& nom : enseignants_liste) {
        const TextesLigne* ligne = lignes.chercher(nom);
        if (!ligne) continue;
        const auto hp = nombres::lire_decimal(ligne->hp);
        const auto hsa = nombres::lire_decimal(ligne->hsa);
        // Both or neither: with HP "18" and an empty HSA, the record keeps its previous hours
        // instead of mixing a new value with an old one.
        if (hp && hsa) {
            if (auto it = data.find(nom); it != data.end()) {
                it->second->horaire = {*hp, *hsa};
            } else {
                // In `data` only: the teacher list and its records stay the loaded document's.
                auto fiche = std::make_shared<FicheEnseignant>();
                fiche->nom = nom;
                fiche->horaire = {*hp, *hsa};
                data.emplace(nom, std::move(fiche));
            }
        }
        const auto bloc1 = nombres::lire_decimal(ligne->bloc1);
        const auto bloc2 = nombres::lire_decimal(ligne->bloc2);
        if (bloc1 && bloc2) {
            // Looked up again because the hours step may just have added the record; blocks alone
            // never create one.
            if (auto it = data.find(nom); it != data.end())
                it->second->contrainte_repartition = Valeur::array({*bloc1, *bloc2});
        }
    }
}

namespace {

ContrainteNiveau lire_contrainte(const std::string& enseignant, const std::string& niveau,
                                 const std::string& texte_max, bool fixe) {
    // A blank maximum is tested first, so "Fixe" ticked beside it has no effect.
    if (nombres::sans_espaces(texte_max).empty()) return {};
    const auto max = nombres::lire_entier(texte_max);
    if (!max)
        throw Erreur("Pour " + enseignant + " - " + niveau +
                     " : veuillez entrer un nombre valide.");
    if (*max < 0) throw Erreur("Pour " + enseignant + " - " + niveau + " : max doit être >= 0");
    // With "2" typed, the result is a maximum of 2 and, if `fixe` is set, an exact count of 2.
    // Zero is accepted too.
    return {max, fixe ? max : std::nullopt};
}

}  // namespace

EntreesRecherche lire_entrees_recherche(const std::vector<std::string>& enseignants_liste,
                                        const std::vector<std::string>& niveaux_liste,
                                        const LignesSaisie& lignes,
                                        std::int64_t nb_niveaux_max_fenetre) {
    EntreesRecherche entrees;
    for (const auto& nom : enseignants_liste) {
        const TextesLigne* ligne = lignes.chercher(nom);
        if (!ligne) continue;
        // Creates the teacher's entry even if no level field follows, so the emptiness check at
        // the end fails only when no listed teacher has a row.
        auto& contraintes = entrees.contraintes[nom];
        for (const auto& niveau : niveaux_liste) {
            const auto* champ = ligne->niveaux.chercher(niveau);
            if (!champ) continue;
            contraintes[niveau] = lire_contrainte(nom, niveau, champ->first, champ->second);
        }
        entrees.niveaux_souhaites[nom] = ligne->niveau_souhait.empty()
                                             ? std::nullopt
                                             : std::optional<std::string>(ligne->niveau_souhait);
        VoeuxEnseignant voeux;
        for (const auto& [niveau, groupes] : ligne->voeux)
            if (std::find(niveaux_liste.begin(), niveaux_liste.end(), niveau) !=
                niveaux_liste.end())
                voeux[niveau] = groupes;
        if (!voeux.empty()) entrees.voeux[nom] = std::move(voeux);
        const auto limite = nombres::lire_entier(ligne->nb_niveaux_max);
        // With a window limit of 4, "3" gives 3, while "1", "5" and an empty text give 4. A window
        // limit below 2 is used as it is, since no typed value can pass both tests.
        entrees.nb_niveaux_max[nom] = limite && *limite >= 2 && *limite <= nb_niveaux_max_fenetre
                                          ? *limite
                                          : nb_niveaux_max_fenetre;
    }
    if (entrees.contraintes.empty()) throw Erreur("Aucune contrainte définie");
    return entrees;
}

}  // namespace moteur

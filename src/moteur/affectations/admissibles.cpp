/*
 * Turns one teacher's parameters into the list of count vectors the search may try. The possible
 * totals of groups are found first, then a generator walks each total in turn and the vectors that
 * honour the wished level are kept. The first function does this filtering; the shorter overloads
 * end in it, supplying their own memory tally or generator.
 */
#include "moteur/affectations/admissibles.h"

#include <algorithm>
#include <numeric>

#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

namespace moteur {

Affectations affectations_admissibles(GenerateurAffectations& generateur,
                                      const std::vector<std::int64_t>& totaux,
                                      const NiveauxLus& niveaux,
                                      const std::optional<std::string>& souhait,
                                      MemoireAffectations& memoire) {
    Affectations resultat;
    // Counts are at least 0, so a level with a negative number of groups to cover would be
    // over-filled by any assignment, even one that gives it 0.
    if (std::any_of(niveaux.effectifs.begin(), niveaux.effectifs.end(),
                    [](std::int64_t e) { return e < 0; }))
        return resultat;
    // The number of levels, one past the last index, stands for no wish.
    std::size_t niveau_souhaite = niveaux.taille();
    if (souhait) {
        auto it = std::find(niveaux.noms.begin(), niveaux.noms.end(), *souhait);
        if (it == niveaux.noms.end()) return resultat;  // no assignment holds that level
        niveau_souhaite = static_cast<std::size_t>(it - niveaux.noms.begin());
    }
    // The caps stay in the generator and are read when a walk starts, so they must be set before
    // parcourir.
    generateur.plafonner(niveaux.effectifs);
    const std::int64_t tous_groupes =
        std::accumulate(niveaux.effectifs.begin(), niveaux.effectifs.end(), std::int64_t{0});
    for (std::int64_t g : totaux) {
        // Relies on ascending totals: with 3 and 2 groups to cover, a total of 6 cannot fit, nor
        // can the later ones.
        if (g > tous_groupes) break;
        generateur.parcourir(g, [&](const std::vector<std::int64_t>& comptes) {
            if (niveau_souhaite == niveaux.taille() || comptes[niveau_souhaite] >= 1) {
                // Counted before the copy, so that an Erreur at the limit comes before the list
                // grows again.
                memoire.ajouter(comptes.size());
                resultat.push_back(comptes);
            }
            return true;
        });
    }
    return resultat;
}

ParametresEnseignant parametres_enseignant(const std::string& nom,
                                           const ContraintesUtilisateur& contraintes,
                                           const NiveauxSouhaites& souhaits,
                                           const NbNiveauxMax& limites,
                                           const std::vector<std::string>& niveaux) {
    ParametresEnseignant p;
    p.nom = nom;
    // Without a record, service and blocs stay empty, and totaux_enseignant then gives 4 and 5.
    if (const auto fiche = fiche_enseignant(nom)) {
        p.service = fiche->horaire;
        p.blocs = blocs(*fiche);
    }
    p.contraintes = contraintes_par_niveau(nom, contraintes, niveaux);
    const auto* limite = limites.chercher(nom);
    const auto* souhait = souhaits.chercher(nom);
    if (!limite || !souhait) throw Erreur(entre_guillemets(nom));
    p.nb_niveaux_max = *limite;
    p.souhait = *souhait;
    return p;
}

Affectations affectations_admissibles(GenerateurAffectations& generateur,
                                      const std::vector<std::int64_t>& totaux,
                                      const NiveauxLus& niveaux,
                                      const std::optional<std::string>& souhait) {
    // A new tally for each call, so lists built for several teachers do not add up against one
    // limit.
    MemoireAffectations memoire;
    return affectations_admissibles(generateur, totaux, niveaux, souhait, memoire);
}

Affectations affectations_admissibles(const ParametresEnseignant& enseignant,
                                      const NiveauxLus& niveaux, std::int64_t limite_globale) {
    const std::vector<std::int64_t> totaux = totaux_enseignant(niveaux, enseignant.service);
    if (totaux.empty()) return {};
    GenerateurAffectations generateur(niveaux, enseignant.service, enseignant.blocs,
                                      enseignant.contraintes, enseignant.nb_niveaux_max,
                                      limite_globale);
    return affectations_admissibles(generateur, totaux, niveaux, enseignant.souhait);
}

}  // namespace moteur

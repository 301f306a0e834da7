/*
 * Answers for a teacher given by name, reading the record and the levels from the engine state at
 * each call. The visiting function builds a generator and turns its count vectors into assignments
 * keyed by level name; the listing function runs it with a visitor that collects them.
 */
#include "moteur/affectations/affectations.h"

#include "moteur/affectations/generateur_affectations.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/niveaux_lus.h"

namespace moteur {

std::vector<std::int64_t> get_nb_groupes_possibles(const std::string& nom) {
    const auto fiche = fiche_enseignant(nom);
    return totaux_enseignant(lire_niveaux(), fiche ? Service(fiche->horaire) : std::nullopt);
}

void parcourir_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max,
    const std::function<bool(const AffectationEnseignant&)>& visiteur) {
    const auto fiche = fiche_enseignant(nom);
    std::optional<std::vector<double>> blocs_enseignant;
    if (fiche) blocs_enseignant = blocs(*fiche);
    // The generator matches constraints to hours and maxima by index, so both level lists must
    // have the same order.
    auto contraintes = contraintes_par_niveau(nom, contraintes_utilisateur, etat().niveaux);
    const NiveauxLus niveaux = lire_niveaux();
    // No caps are set on this generator, so a count may exceed the groups its level has to cover.
    const GenerateurAffectations generateur(niveaux, fiche ? Service(fiche->horaire) : std::nullopt,
                                            std::move(blocs_enseignant), std::move(contraintes),
                                            nb_niveaux_max, nb_niveaux_max_effectif());
    generateur.parcourir(nb_groupes_total, [&](const std::vector<std::int64_t>& comptes) {
        AffectationEnseignant d;
        // Counts arrive in level order but are entered by ordre_entrees: with A (3 h, maximum 0),
        // B (4 h) and C (4.5 h), counts 0, 2, 1 become C 1, B 2, A 0.
        for (std::size_t n : generateur.ordre_entrees()) d[niveaux.noms[n]] = comptes[n];
        return visiteur(d);
    });
}

std::vector<AffectationEnseignant> generer_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max) {
    std::vector<AffectationEnseignant> resultat;
    parcourir_combinaisons_enseignant(nom, nb_groupes_total, contraintes_utilisateur,
                                      nb_niveaux_max, [&](const AffectationEnseignant& d) {
                                          resultat.push_back(d);
                                          return true;
                                      });
    return resultat;
}

}  // namespace moteur

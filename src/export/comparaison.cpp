/*
 * Sets several distributions side by side and marks where they differ. The list of teachers is
 * completed first, then each distribution is detailed over that same list, so one index means the
 * same teacher everywhere. From these details come a line per teacher and, with the level hours
 * and services, a total per sort criterion.
 */
#include "export/comparaison.h"

#include <algorithm>

#include "moteur/departement/etat.h"
#include "moteur/vue/noms_tri.h"

namespace rapports {

namespace {

// v[0] is read only inside the test, which does not run on an empty vector: that case counts as
// all equal. With a single distribution nothing differs either.
template <typename T, typename F>
bool tous_egaux(const std::vector<T>& v, F&& valeur) {
    return std::all_of(v.begin(), v.end(), [&](const T& x) { return valeur(x) == valeur(v[0]); });
}

}  // namespace

Comparaison comparer(const std::vector<Candidat>& candidats,
                     const std::vector<std::string>& enseignants,
                     const std::vector<std::string>& niveaux, const Horaires& horaires) {
    Comparaison c;
    c.niveaux = niveaux;
    std::vector<std::string> noms = enseignants;
    for (const auto& candidat : candidats) {
        c.noms.push_back(candidat.nom);
        // A linear search keeps the order in which names are met and adds each missing one once.
        for (const auto& [nom, affectation] : candidat.repartition)
            if (std::find(noms.begin(), noms.end(), nom) == noms.end()) noms.push_back(nom);
    }
    std::vector<DetailSolution> details;
    // A second pass, because the list of names must be complete before any detail is built;
    // otherwise the rows would not line up.
    for (const auto& candidat : candidats)
        details.push_back(detail_solution(candidat.repartition, noms, niveaux, horaires));
    for (std::size_t e = 0; e < noms.size(); ++e) {
        LigneComparee ligne;
        ligne.enseignant = noms[e];
        for (const auto& detail : details) ligne.par_candidat.push_back(detail.lignes[e]);
        const auto& lignes = ligne.par_candidat;
        for (std::size_t n = 0; n < niveaux.size(); ++n)
            ligne.differe.push_back(
                !tous_egaux(lignes, [n](const LigneDetail& l) { return l.groupes[n]; }));
        // The hours are optional: two missing values are equal, while a missing one differs from
        // any number.
        ligne.heures_differentes =
            !tous_egaux(lignes, [](const LigneDetail& l) { return l.heures; });
        ligne.nb_niveaux_differents =
            !tous_egaux(lignes, [](const LigneDetail& l) { return l.nb_niveaux; });
        c.lignes.push_back(std::move(ligne));
    }

    std::vector<double> heures;
    // In the order of `niveaux`, so that each level's hours match its groups in the cost below.
    for (const auto& niveau : niveaux) heures.push_back(moteur::horaire_volume(niveau));
    for (const moteur::Tri tri : moteur::CRITERES) {
        CritereCompare critere;
        critere.tri = tri;
        for (std::size_t i = 0; i < candidats.size(); ++i) {
            std::int64_t total = 0;
            for (std::size_t e = 0; e < noms.size(); ++e) {
                // Without this test, an absent teacher would be weighed as one with no groups,
                // which could change the total.
                if (!candidats[i].repartition.contains(noms[e])) continue;
                const auto service = horaires.find(noms[e]);
                total += moteur::cout_affectation(tri, details[i].lignes[e].groupes, heures,
                                                  service != horaires.end()
                                                      ? service->second
                                                      : moteur::FicheEnseignant{}.horaire);
            }
            critere.valeurs.push_back(total);
        }
        critere.differe = !tous_egaux(critere.valeurs, [](std::int64_t v) { return v; });
        c.criteres.push_back(std::move(critere));
    }
    return c;
}

}  // namespace rapports

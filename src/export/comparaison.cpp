#include "export/comparaison.h"

#include <algorithm>
#include <iterator>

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

bool contient(const std::vector<moteur::Tri>& criteres, moteur::Tri tri) {
    return std::find(criteres.begin(), criteres.end(), tri) != criteres.end();
}

// The criteria compared: those of the distribution alone, then those that the candidates'
// orders use and that have wishes or a reference to weigh (without them every distribution
// would read 0).
std::vector<moteur::Tri> criteres_compares(const std::vector<Candidat>& candidats,
                                           const moteur::ParametresCriteres& parametres) {
    std::vector<moteur::Tri> criteres(std::begin(moteur::CRITERES), std::end(moteur::CRITERES));
    for (const moteur::Tri tri : moteur::TOUS_CRITERES) {
        if (contient(criteres, tri)) continue;
        if (tri == moteur::Tri::voeux && parametres.voeux.empty()) continue;
        if (tri == moteur::Tri::continuite && !parametres.reference) continue;
        if (std::any_of(candidats.begin(), candidats.end(),
                        [&](const Candidat& c) { return contient(c.criteres, tri); }))
            criteres.push_back(tri);
    }
    return criteres;
}

}  // namespace

Comparaison comparer(const std::vector<Candidat>& candidats,
                     const std::vector<std::string>& enseignants,
                     const std::vector<std::string>& niveaux, const Horaires& horaires,
                     const moteur::ParametresCriteres& parametres) {
    Comparaison c;
    c.niveaux = niveaux;
    std::vector<std::string> noms = enseignants;
    for (const auto& candidat : candidats) {
        c.noms.push_back(candidat.nom);
        for (const auto& [nom, affectation] : candidat.repartition)
            if (std::find(noms.begin(), noms.end(), nom) == noms.end()) noms.push_back(nom);
    }
    std::vector<DetailSolution> details;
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
        ligne.heures_differentes =
            !tous_egaux(lignes, [](const LigneDetail& l) { return l.heures; });
        ligne.nb_niveaux_differents =
            !tous_egaux(lignes, [](const LigneDetail& l) { return l.nb_niveaux; });
        c.lignes.push_back(std::move(ligne));
    }

    std::vector<double> heures;
    for (const auto& niveau : niveaux) heures.push_back(moteur::horaire_volume(niveau));
    std::vector<moteur::ProfilEnseignant> profils;
    for (const auto& nom : noms) {
        const auto service = horaires.find(nom);
        profils.push_back(moteur::profil_enseignant(
            nom, niveaux,
            service != horaires.end() ? service->second : moteur::FicheEnseignant{}.horaire,
            parametres));
    }
    for (const moteur::Tri tri : criteres_compares(candidats, parametres)) {
        CritereCompare critere;
        critere.tri = tri;
        for (std::size_t i = 0; i < candidats.size(); ++i) {
            std::int64_t total = 0;
            for (std::size_t e = 0; e < noms.size(); ++e) {
                if (!candidats[i].repartition.contains(noms[e])) continue;
                total +=
                    moteur::cout_affectation(tri, details[i].lignes[e].groupes, heures, profils[e]);
            }
            critere.valeurs.push_back(total);
        }
        critere.differe = !tous_egaux(critere.valeurs, [](std::int64_t v) { return v; });
        c.criteres.push_back(std::move(critere));
    }
    return c;
}

}  // namespace rapports

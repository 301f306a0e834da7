/*
 * Turns one teacher's assignment into integer costs, lower ranking first, by which solutions are
 * sorted. The profile is built first: it lines wishes and reference up with the level order,
 * because the cost functions work by level index and not by name. The cost of a whole assignment
 * and the share of a single level both go through the same per-level rule, so the two agree for
 * the criteria that can be split. The last functions work by name on groups, wishes and a
 * reference, without a profile.
 */
#include "moteur/vue/criteres.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace moteur {

ProfilEnseignant profil_enseignant(const std::string& nom, const std::vector<std::string>& niveaux,
                                   std::pair<double, double> service,
                                   const ParametresCriteres& parametres) {
    ProfilEnseignant profil;
    profil.service = service;
    // A teacher without wishes keeps an empty vector, which part_niveau's size test turns into a
    // cost of 0.
    if (const VoeuxEnseignant* voeux = parametres.voeux.chercher(nom)) {
        profil.voeux.resize(niveaux.size());
        for (std::size_t n = 0; n < niveaux.size(); ++n)
            if (const std::int64_t* v = voeux->chercher(niveaux[n])) profil.voeux[n] = *v;
    }
    if (parametres.reference) {
        if (const AffectationEnseignant* groupes = parametres.reference->chercher(nom)) {
            // Starting from zeros makes a level absent from the reference count as 0 groups:
            // taking 2 groups of it costs 2. A teacher absent from the reference gets no vector at
            // all and costs 0.
            std::vector<std::int64_t> comptes(niveaux.size(), 0);
            for (std::size_t n = 0; n < niveaux.size(); ++n)
                if (const std::int64_t* g = groupes->chercher(niveaux[n])) comptes[n] = *g;
            profil.reference = std::move(comptes);
        }
    }
    return profil;
}

namespace {

// What `groupes` groups of level `niveau` cost under a criterion that weighs each level on its
// own (0 for the others).
std::int64_t part_niveau(Tri tri, std::size_t niveau, std::int64_t groupes,
                         const ProfilEnseignant& profil) {
    switch (tri) {
        case Tri::niveaux:
            return groupes > 0 ? 1 : 0;
        case Tri::voeux:
            // A wish for 0 groups is still a wish: 2 groups against it cost 2, whereas a level
            // without a wish costs 0.
            if (niveau < profil.voeux.size() && profil.voeux[niveau])
                return std::abs(groupes - *profil.voeux[niveau]);
            return 0;
        case Tri::continuite:
            if (profil.reference && niveau < profil.reference->size())
                return std::abs(groupes - (*profil.reference)[niveau]);
            return 0;
        // The overtime cost is the square of a total and cannot be split by level; since a square
        // is never negative, 0 keeps the parts at or below the full cost.
        case Tri::canonique:
        case Tri::equilibre:
            return 0;
    }
    return 0;
}

}  // namespace

std::int64_t cout_affectation(Tri tri, const std::vector<std::int64_t>& comptes,
                              const std::vector<double>& heures, const ProfilEnseignant& profil) {
    if (tri == Tri::equilibre) {
        // The teacher's hours summed in level order, as the hours of a solution are.
        double total = 0.0;
        for (std::size_t n = 0; n < comptes.size() && n < heures.size(); ++n)
            total += heures[n] * static_cast<double>(comptes[n]);
        // Tenths of an hour, halves away from zero; bounded so that a hand-edited document
        // with absurd hours cannot overflow the sum of squares.
        const double dixiemes =
            std::clamp(std::round((total - profil.service.first) * 10.0), -1.0e6, 1.0e6);
        // With 18 hours due, 19.25 hours give 12.5 tenths, rounded to 13, so a cost of 169; 16.75
        // hours cost the same. At the bound the square is 10^12, well within 64 bits.
        const auto e = static_cast<std::int64_t>(dixiemes);
        return e * e;
    }
    // The other criteria weigh each level on its own.
    std::int64_t cout = 0;
    for (std::size_t n = 0; n < comptes.size(); ++n)
        cout += part_niveau(tri, n, comptes[n], profil);
    return cout;
}

VecteurCouts couts_affectation(const std::vector<Tri>& criteres,
                               const std::vector<std::int64_t>& comptes,
                               const std::vector<double>& heures, const ProfilEnseignant& profil) {
    VecteurCouts couts = COUTS_NULS;
    // Criteria beyond NB_CRITERES_MAX are ignored.
    for (std::size_t c = 0; c < criteres.size() && c < NB_CRITERES_MAX; ++c)
        couts[c] = cout_affectation(criteres[c], comptes, heures, profil);
    return couts;
}

VecteurCouts parts_niveau(const std::vector<Tri>& criteres, std::size_t niveau,
                          std::int64_t groupes, const ProfilEnseignant& profil) {
    VecteurCouts parts = COUTS_NULS;
    // Slot c holds the same criterion as in couts_affectation, so both vectors compare slot by
    // slot.
    for (std::size_t c = 0; c < criteres.size() && c < NB_CRITERES_MAX; ++c)
        parts[c] = part_niveau(criteres[c], niveau, groupes, profil);
    return parts;
}

std::vector<VoeuManque> voeux_manques(const AffectationEnseignant& groupes,
                                      const VoeuxEnseignant& voeux) {
    std::vector<VoeuManque> manques;
    // Only wished levels are examined: groups of a level without a wish are not reported, but 1
    // group against a wish for 0 is.
    for (const auto& [niveau, voulu] : voeux) {
        const std::int64_t* g = groupes.chercher(niveau);
        const std::int64_t obtenu = g ? *g : 0;
        if (obtenu != voulu) manques.push_back({niveau, voulu, obtenu});
    }
    return manques;
}

void verifier_reference(const Solution& reference, const std::vector<std::string>& niveaux) {
    // Stops at the first bad entry. Teachers' names are not checked here;
    // enseignants_hors_departement lists the unknown ones instead of throwing.
    for (const auto& [enseignant, groupes] : reference) {
        for (const auto& [niveau, nombre] : groupes) {
            if (std::find(niveaux.begin(), niveaux.end(), niveau) == niveaux.end())
                throw Erreur("La répartition de référence nomme un niveau inconnu : " +
                             entre_guillemets(niveau) + " (enseignant " +
                             entre_guillemets(enseignant) + ")");
            if (nombre < 0)
                throw Erreur("La répartition de référence donne " + nombres::entier(nombre) +
                             " groupe(s) de " + niveau + " à " + enseignant);
        }
    }
}

std::vector<std::string> enseignants_hors_departement(const Solution& reference,
                                                      const std::vector<std::string>& enseignants) {
    std::vector<std::string> hors;
    for (const auto& [enseignant, groupes] : reference)
        if (std::find(enseignants.begin(), enseignants.end(), enseignant) == enseignants.end())
            hors.push_back(enseignant);
    return hors;
}

}  // namespace moteur

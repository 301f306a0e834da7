/*
 * Tells whether a distribution is a solution of a search and, if not, gives a French sentence for
 * the first rule it breaks. The rank is tried first when the count is exact, and a hit skips the
 * constraint checks. Otherwise the rules are tested against the current engine state: team, known
 * levels, each teacher in turn, then the totals per level. Each check returns an optional refusal,
 * empty when the rule holds, and the first one found goes straight up to the caller. Counts are
 * held in vectors indexed like the level names, so every per-level table must share that order.
 */
#include "moteur/vue/verification_repartition.h"

#include <algorithm>

#include "moteur/affectations/admissibles.h"
#include "moteur/affectations/blocs.h"
#include "moteur/affectations/generateur_affectations.h"
#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/nombres.h"
#include "moteur/vue/rang_solution.h"

namespace moteur {

namespace {

std::string groupes(std::int64_t n) { return nombres::entier(n) + " groupe(s)"; }

// Builds a result without a rank; sans_rang keeps its default false, so valide() is false unless
// the caller sets it afterwards.
EtatRepartition refus(std::string raison, std::optional<std::string> enseignant = std::nullopt,
                      std::optional<std::string> niveau = std::nullopt) {
    return {std::nullopt, std::move(raison), std::move(enseignant), std::move(niveau)};
}

// The first constraint of one teacher that the counts (in level order) break, if any.
std::optional<EtatRepartition> contrainte_enseignant(const ParametresEnseignant& p,
                                                     const std::vector<std::int64_t>& comptes,
                                                     const NiveauxLus& niveaux,
                                                     std::int64_t limite_globale) {
    const std::string& e = p.nom;
    for (std::size_t n = 0; n < niveaux.taille(); ++n) {
        const std::string& niveau = niveaux.noms[n];
        const std::int64_t c = comptes[n];
        const ContrainteNiveau& contrainte = p.contraintes[n];
        const std::string donne = ", la répartition lui en donne " + nombres::entier(c) + ".";
        // Tested before the exact count and the general maximum so that a ban gets its own
        // wording: with a maximum of 0 and 2 groups given, the sentence says no group is allowed
        // rather than "au plus 0".
        if (contrainte.max && *contrainte.max <= 0 && c > 0)
            return refus(e + " ne doit avoir aucun groupe de " + niveau + " (maximum 0)" + donne, e,
                         niveau);
        if (contrainte.exact && c != *contrainte.exact)
            return refus(e + " doit avoir exactement " + groupes(*contrainte.exact) + " de " +
                             niveau + donne,
                         e, niveau);
        if (contrainte.max && c > *contrainte.max)
            return refus(
                e + " peut avoir au plus " + groupes(*contrainte.max) + " de " + niveau + donne, e,
                niveau);
        // This limit belongs to the level and applies whoever the teacher is, so it is checked
        // even when the teacher has no constraint of their own.
        if (c > niveaux.max_par_enseignant[n])
            return refus("Un enseignant peut avoir au plus " +
                             groupes(niveaux.max_par_enseignant[n]) + " de " + niveau +
                             ", la répartition en donne " + nombres::entier(c) + " à " + e + ".",
                         e, niveau);
    }
    // A teacher's own limit can lower the global one but not raise it: with 4 globally, an own
    // limit of 2 gives 2 and one of 6 still gives 4.
    const std::int64_t limite =
        p.nb_niveaux_max ? std::min(*p.nb_niveaux_max, limite_globale) : limite_globale;
    const auto utilises =
        std::count_if(comptes.begin(), comptes.end(), [](auto c) { return c > 0; });
    if (utilises > limite)
        return refus(e + " peut enseigner au plus " + nombres::entier(limite) +
                         " niveau(x), la répartition lui en donne " + nombres::entier(utilises) +
                         ".",
                     e);
    if (p.service) {
        // Summed in level order, as the search sums them.
        double heures = 0.0;
        // Floating-point sums can depend on the order of the terms, so another order could tip a
        // total that sits right at a bound of the service.
        for (std::size_t n = 0; n < comptes.size(); ++n)
            heures += niveaux.heures[n] * static_cast<double>(comptes[n]);
        const auto [hp, hsa] = *p.service;
        if (!horaire_respecte(*p.service, heures)) {
            const std::string service =
                hsa == 0.0
                    ? "est de " + nombres::decimal(hp) + " h exactement"
                    : "va de " + nombres::decimal(hp) + " h à " + nombres::decimal(hp + hsa) + " h";
            return refus(
                e + " a " + nombres::une_decimale(heures) + " h, son service " + service + ".", e);
        }
    } else {
        // Without a service there are no hours to compare, so the number of groups, all levels
        // together, must be one of the totals allowed for such a teacher.
        const std::vector<std::int64_t> totaux = totaux_enseignant(niveaux, p.service);
        std::int64_t total = 0;
        for (const std::int64_t c : comptes) total += c;
        if (std::find(totaux.begin(), totaux.end(), total) == totaux.end())
            return refus(e + " n'a pas d'heures enregistrées : il doit avoir 4 ou 5 groupes, la " +
                             "répartition lui en donne " + nombres::entier(total) + ".",
                         e);
    }
    if (p.blocs && !p.blocs->empty()) {
        // The groups in the order the search adds them up.
        const GenerateurAffectations generateur(niveaux, p.service, p.blocs, p.contraintes,
                                                p.nb_niveaux_max, limite_globale);
        // Built only for its entry order. Levels without groups are left out, and each remaining
        // one carries its hours per group and its number of groups.
        std::vector<GroupesNiveau> groupes_blocs;
        for (const std::size_t n : generateur.ordre_entrees())
            if (comptes[n] > 0) groupes_blocs.push_back({niveaux.heures[n], comptes[n]});
        if (!blocs_compatibles(groupes_blocs, *p.blocs)) {
            std::string blocs;
            // The first block gets no separator, the last one " et " and those between a comma:
            // three blocks read "a h, b h et c h". A single block counts as first, so it stands
            // alone.
            for (std::size_t b = 0; b < p.blocs->size(); ++b)
                blocs += (b == 0                     ? ""
                          : b + 1 == p.blocs->size() ? " et "
                                                     : ", ") +
                         nombres::decimal((*p.blocs)[b]) + " h";
            return refus("Les groupes de " + e + " ne se partagent pas en blocs de " + blocs + ".",
                         e);
        }
    }
    if (p.souhait) {
        const auto it = std::find(niveaux.noms.begin(), niveaux.noms.end(), *p.souhait);
        if (it == niveaux.noms.end())
            return refus("Le niveau souhaité de " + e + " (" + *p.souhait +
                             ") n'est pas un niveau du département.",
                         e);
        // The position found among the names also indexes the counts, as both follow level order.
        // One group is enough to meet the wish.
        if (comptes[static_cast<std::size_t>(it - niveaux.noms.begin())] < 1)
            return refus(
                e + " doit avoir au moins un groupe de son niveau souhaité (" + *p.souhait + ").",
                e, *p.souhait);
    }
    return std::nullopt;
}

// The first constraint that the distribution breaks, in the order the header gives.
std::optional<EtatRepartition> premiere_contrainte(const Solution& repartition,
                                                   const ContraintesUtilisateur& contraintes,
                                                   const NiveauxSouhaites& souhaits,
                                                   const NbNiveauxMax& limites,
                                                   const std::vector<std::string>& liste) {
    // The team is compared in both directions. This first pass also ensures that the lookup of
    // each listed teacher further down finds an entry, which is dereferenced without a test.
    for (const auto& nom : liste)
        if (!repartition.contains(nom))
            return refus(nom + " ne figure pas dans cette répartition.", nom);
    for (const auto& [nom, affectation] : repartition)
        if (std::find(liste.begin(), liste.end(), nom) == liste.end())
            return refus(nom + " ne fait plus partie des enseignants.", nom);
    // Levels are read once and shared by all the checks below. The counts built later cover known
    // levels only, so groups of a vanished level would go unnoticed if they were not refused here;
    // an entry of 0 groups is let through.
    const NiveauxLus niveaux = lire_niveaux();
    for (const auto& [nom, affectation] : repartition)
        for (const auto& [niveau, nombre] : affectation)
            if (nombre != 0 &&
                std::find(niveaux.noms.begin(), niveaux.noms.end(), niveau) == niveaux.noms.end())
                return refus("Le niveau " + niveau + " n'existe plus (" + nom + " en a " +
                                 groupes(nombre) + ").",
                             nom, niveau);

    const std::int64_t limite_globale = nb_niveaux_max_effectif();
    // Groups given per level, added up over the teachers while each one is checked and compared
    // with the needs only after the loop.
    std::vector<std::int64_t> donnes(niveaux.taille(), 0);
    for (const auto& nom : liste) {
        const AffectationEnseignant& affectation = *repartition.chercher(nom);
        std::vector<std::int64_t> comptes;
        for (std::size_t n = 0; n < niveaux.taille(); ++n) {
            const std::int64_t* nombre = affectation.chercher(niveaux.noms[n]);
            comptes.push_back(nombre ? *nombre : 0);
            donnes[n] += comptes.back();
        }
        const ParametresEnseignant p =
            parametres_enseignant(nom, contraintes, souhaits, limites, niveaux.noms);
        // Stops at the first teacher in list order who breaks a rule, so later teachers and the
        // totals per level are not examined.
        if (auto refuse = contrainte_enseignant(p, comptes, niveaux, limite_globale)) return refuse;
    }
    // A shortage and an excess are both refused: for 5 groups to cover, 4 or 6 given fail. No
    // teacher is named, since the total comes from all of them.
    for (std::size_t n = 0; n < niveaux.taille(); ++n)
        if (donnes[n] != niveaux.effectifs[n])
            return refus("Le niveau " + niveaux.noms[n] + " a " + groupes(niveaux.effectifs[n]) +
                             " à couvrir, la répartition en attribue " +
                             nombres::entier(donnes[n]) + ".",
                         std::nullopt, niveaux.noms[n]);
    return std::nullopt;
}

}  // namespace

EtatRepartition verifier_repartition(
    const Solution& repartition, const ListeSolutions& toutes,
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste) {
    // Ranks are read from the count tables; a search too vast to count has none.
    if (toutes.exacte()) {
        // No rank here does not end the work: the checks below look for the reason.
        if (const auto rang = rang_solution(toutes, repartition)) {
            EtatRepartition resultat;
            // rang_solution counts from 0 and the result from 1, so the first solution, index 0,
            // gets rank 1.
            resultat.rang = Nombre(*rang + 1);
            return resultat;
        }
    }
    // The team given by the caller wins, even when empty; the engine state's team serves only when
    // none is passed.
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    if (auto refuse = premiere_contrainte(repartition, contraintes_utilisateur, niveaux_souhaites,
                                          nb_niveaux_max, liste))
        return *refuse;
    // This must come after the constraints: sans_rang makes valide() true, so it may be set only
    // once none of them is broken.
    if (!toutes.exacte()) {
        EtatRepartition resultat = refus(
            "Son rang demande le nombre exact des solutions, hors de portée pour ce "
            "département.");
        resultat.sans_rang = true;
        return resultat;
    }
    // Every constraint holds one by one: only a search that stopped short leaves it out.
    return refus("Cette répartition ne fait pas partie des solutions de la recherche.");
}

}  // namespace moteur

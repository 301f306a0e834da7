/*
 * Turns the engine state and the user's constraints into each teacher's admissible assignments,
 * then hands them to the counting tables. donnees_recherche reads and checks the state, sorts the
 * teachers by an estimate and generates their assignments in that order, stopping at the first
 * teacher who cannot be placed. The sorted order also settles which missing entry is reported,
 * while the data handed on is back in list order. compter_solutions works from that data alone.
 */
#include "moteur/recherche.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <unordered_set>

#include "moteur/affectations/admissibles.h"
#include "moteur/affectations/generateur_affectations.h"
#include "moteur/departement/etat.h"
#include "moteur/departement/niveaux_lus.h"
#include "moteur/erreur.h"
#include "moteur/tables/donnees_comptage.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

namespace {

// The estimate that orders the teachers may exceed 64 bits with huge limits; it only orders,
// so it is held wide and clamped far beyond any real value.
__extension__ using Grand = __int128;
// Two clamped values add up to at most 2^101, which a signed 128-bit integer holds, so a sum may
// be formed first and clamped afterwards.
constexpr Grand PLAFOND_ESTIMATION = static_cast<Grand>(1) << 100;

Grand borner(Grand x) { return std::clamp(x, -PLAFOND_ESTIMATION, PLAFOND_ESTIMATION); }

Grand multiplier(Grand a, Grand b) {
    if (a == 0 || b == 0) return 0;
    const Grand ba = a < 0 ? -a : a, bb = b < 0 ? -b : b;
    // Compared by division before multiplying, since the product itself could overflow; bb is not
    // zero thanks to the early return.
    if (ba > PLAFOND_ESTIMATION / bb)
        return (a < 0) != (b < 0) ? -PLAFOND_ESTIMATION : PLAFOND_ESTIMATION;
    return borner(a * b);
}

// Filled in stages: service and blocks from the teacher's record (defaults when there is none),
// then totals, then constraints and estimate if totals exist, and admissible assignments last, in
// search order.
struct Enseignant {
    std::string nom;
    Service service;
    std::optional<std::vector<double>> blocs;
    std::vector<std::int64_t> totaux;
    std::vector<ContrainteNiveau> contraintes;  // read once the teacher has possible totals
    Grand estimation = 0;
    std::vector<std::vector<std::int64_t>> admissibles;
};

// How many combinations the plain enumeration goes through for the teacher, all totals
// together: the search places the teachers with the fewest first.
Grand estimation(const Enseignant& e, const NiveauxLus& niveaux) {
    Grand total = 0;
    for (std::int64_t g : e.totaux) {
        bool autorise = false;
        Grand produit = 1;
        for (std::size_t n = 0; n < niveaux.taille(); ++n) {
            const auto& max = e.contraintes[n].max;
            // A level barred by the user leaves the product unchanged; a total for which every
            // level is barred adds nothing.
            if (max && *max <= 0) continue;
            autorise = true;
            std::int64_t plafond = niveaux.max_par_enseignant[n];
            if (max) plafond = std::min(plafond, *max);
            // Each level can take 0 up to its ceiling, and never more than the total: for g = 3
            // and ceilings 2 and 5, the product is (2 + 1) × (3 + 1) = 12.
            produit = multiplier(produit, static_cast<Grand>(std::min(g, plafond)) + 1);
        }
        if (autorise) total = borner(total + produit);
    }
    return total;
}

// Whether the depth-first search, placing the teachers in `ordre`, reaches depth `cible`.
bool profondeur_atteinte(const std::vector<Enseignant>& enseignants,
                         const std::vector<std::size_t>& ordre, std::size_t cible,
                         const std::vector<std::int64_t>& effectifs) {
    // What can follow depends only on the depth and the groups given out per level, so a state
    // that failed once fails again, whichever choices led to it.
    std::set<std::pair<std::size_t, std::vector<std::int64_t>>> sans_issue;
    std::vector<std::int64_t> donnes(effectifs.size(), 0);
    std::function<bool(std::size_t)> descendre = [&](std::size_t i) {
        // Tested before any assignment is read: the teacher at depth `cible` has none generated
        // yet.
        if (i == cible) return true;
        if (sans_issue.count({i, donnes})) return false;
        for (const auto& d : enseignants[ordre[i]].admissibles) {
            bool tient = true;
            for (std::size_t n = 0; n < d.size(); ++n)
                tient = tient && donnes[n] + d[n] <= effectifs[n];
            if (!tient) continue;
            for (std::size_t n = 0; n < d.size(); ++n) donnes[n] += d[n];
            const bool atteint = descendre(i + 1);
            // Undone before returning or trying the next assignment, so that the state recorded as
            // a dead end below is the one this call started from.
            for (std::size_t n = 0; n < d.size(); ++n) donnes[n] -= d[n];
            if (atteint) return true;
        }
        sans_issue.insert({i, donnes});
        return false;
    };
    return descendre(0);
}

void verifier_noms_uniques(const std::vector<std::string>& liste) {
    std::unordered_set<std::string> vus;
    for (const auto& nom : liste)
        if (!vus.insert(nom).second)
            throw Erreur("L'enseignant " + entre_guillemets(nom) +
                         " figure deux fois dans la liste des enseignants");
}

}  // namespace

ListeSolutions rechercher_solutions(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const LimitesRecherche& limites) {
    return compter_solutions(
        donnees_recherche(contraintes_utilisateur, niveaux_souhaites, nb_niveaux_max,
                          enseignants_liste, limites.generation),
        limites.comptage);
}

std::optional<DonneesSolutions> donnees_recherche(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const LimitesGeneration& generation) {
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    verifier_noms_uniques(liste);

    // The engine state, read and checked once.
    const NiveauxLus niveaux = lire_niveaux();
    refuser_niveaux_negatifs(niveaux);
    const std::int64_t limite_globale = lire_limite_globale();
    std::vector<Enseignant> enseignants;
    for (const auto& nom : liste) {
        Enseignant& e = enseignants.emplace_back();
        e.nom = nom;
        if (const auto fiche = fiche_enseignant(nom)) {
            e.service = lire_service(*fiche);
            e.blocs = blocs(*fiche);
        }
    }

    // Possible totals, then the estimate, in list order; the estimate needs the constraints of
    // every teacher that has possible totals.
    for (auto& e : enseignants)
        e.totaux = totaux_enseignant(niveaux, e.service, generation.etapes_totaux);
    for (auto& e : enseignants) {
        if (e.totaux.empty()) continue;
        e.contraintes = contraintes_par_niveau(e.nom, contraintes_utilisateur, niveaux.noms);
        e.estimation = estimation(e, niveaux);
    }
    std::vector<std::size_t> ordre(enseignants.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    // Stable, so equal estimates keep the list order. Teachers without possible totals keep
    // estimate 0 and come before those with a positive one, which ends the loop below early.
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        return enseignants[a].estimation < enseignants[b].estimation;
    });

    // Each teacher's assignments, once, in search order. The depth-first search looks up a
    // teacher's level limit when it places a teacher that has possible totals, and the wished
    // level when the teacher yields an assignment; a teacher that cannot be placed ends every
    // branch, so nothing deeper is ever looked up.
    std::optional<std::size_t> profondeur_manque;
    bool tous_places = true;
    MemoireAffectations memoire(generation.octets);
    for (std::size_t j = 0; j < ordre.size() && tous_places; ++j) {
        Enseignant& e = enseignants[ordre[j]];
        if (e.totaux.empty()) {
            tous_places = false;
            break;
        }
        const auto* limite = nb_niveaux_max.chercher(e.nom);
        if (!limite) {
            // Only noted here: whether it is an error depends on the teachers already placed
            // fitting together, which is checked after the loop.
            profondeur_manque = j;
            break;
        }
        GenerateurAffectations generateur(niveaux, e.service, e.blocs, e.contraintes, *limite,
                                          limite_globale, generation.etapes);
        const auto* souhait = niveaux_souhaites.chercher(e.nom);
        if (!souhait) {
            // The callback stops at the first assignment, so a false return from parcourir is
            // taken to mean that there is one.
            const bool en_produit = std::any_of(e.totaux.begin(), e.totaux.end(), [&](auto g) {
                return !generateur.parcourir(g, [](const auto&) { return false; });
            });
            if (en_produit) profondeur_manque = j;
            tous_places = false;
            break;
        }
        e.admissibles = affectations_admissibles(generateur, e.totaux, niveaux, *souhait, memoire);
        tous_places = !e.admissibles.empty();
    }
    // Comes before the test of `tous_places`, which a missing wished level also sets to false: the
    // other way round, that entry would go unreported.
    if (profondeur_manque) {
        if (profondeur_atteinte(enseignants, ordre, *profondeur_manque, niveaux.effectifs))
            throw Erreur(entre_guillemets(enseignants[ordre[*profondeur_manque]].nom));
        return std::nullopt;
    }
    if (!tous_places) return std::nullopt;

    std::vector<std::string> noms;
    std::vector<Affectations> affectations;
    std::vector<Service> services;
    // Walks the list order, not `ordre`, and keeps the three vectors parallel; the assignments are
    // moved out, so `enseignants` must not be used for them afterwards.
    for (auto& e : enseignants) {
        noms.push_back(e.nom);
        affectations.push_back(std::move(e.admissibles));
        services.push_back(e.service);
    }
    return donnees_comptage(niveaux, noms, std::move(affectations), services);
}

ListeSolutions compter_solutions(std::optional<DonneesSolutions> donnees, LimitesComptage limites) {
    if (!donnees) return ListeSolutions::depuis({});
    // Copied before the next statement moves the data into the construction of the tables.
    auto explorees = std::make_shared<const DonneesSolutions>(*donnees);
    return construire_liste_solutions(std::move(*donnees), std::move(limites))
        .avec_donnees(std::move(explorees));
}

}  // namespace moteur

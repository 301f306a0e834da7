/*
 * Solves a department by brute force, as a reference for the engine. Each teacher's possible group
 * totals come from their hours, each total is expanded into assignments by level, and a recursion
 * adds one teacher at a time until every level holds exactly its number of groups. All steps read
 * the levels and records in the engine's global state, so data must be loaded first and stay
 * unchanged during a search. A constraint, wish or limit entry found missing raises an Erreur with
 * the quoted key.
 */
#include "recherche_simple.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "moteur/departement/calcul.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace simple {

using moteur::AffectationEnseignant;
using moteur::ContrainteNiveau;
using moteur::Erreur;
using moteur::etat;

namespace {

using Memo = std::map<std::pair<std::vector<std::size_t>, std::vector<double>>, bool>;

// Fills the first remaining block with some subset of the remaining groups, then recurses on the
// rest and the later blocks; the first full split found ends the search.
bool peut_partitionner(const std::vector<double>& groupes, const std::vector<std::size_t>& indices,
                       const std::vector<double>& blocs_restants, Memo& memo) {
    // The key leaves out `groupes`, so one memo may serve only one vector of group hours.
    const auto cle = std::make_pair(indices, blocs_restants);
    if (auto it = memo.find(cle); it != memo.end()) return it->second;
    // Once the blocks run out, a leftover group means failure. A block left without groups fails
    // too, even one of 0 h, since subsets start at size 1.
    if (blocs_restants.empty()) return indices.empty();
    if (indices.empty()) return false;
    const double cible = blocs_restants.front();
    const std::vector<double> suivants(blocs_restants.begin() + 1, blocs_restants.end());
    const std::size_t n = indices.size();
    for (std::size_t r = 1; r <= n; ++r) {
        // Combinations of r places among n, in lexicographic order.
        std::vector<std::size_t> combo(r);
        for (std::size_t i = 0; i < r; ++i) combo[i] = i;
        while (true) {
            double somme = 0.0;
            for (std::size_t p : combo) somme += groupes[indices[p]];
            // The tolerance is needed because a target may come from a division, such as 20 h over
            // three blocks.
            if (std::fabs(somme - cible) < 0.01) {
                std::vector<std::size_t> reste;
                for (std::size_t p = 0; p < n; ++p)
                    if (std::find(combo.begin(), combo.end(), p) == combo.end())
                        reste.push_back(indices[p]);
                if (peut_partitionner(groupes, reste, suivants, memo)) {
                    memo[cle] = true;
                    return true;
                }
            }
            // Finds the rightmost place that can still advance; place i - 1 tops out at n - r + i
            // - 1. With n = 4 and r = 2, {0, 3} has its last place at the top, so the first moves
            // to 1 and the next is reset to 2, giving {1, 2}.
            std::size_t i = r;
            while (i > 0 && combo[i - 1] == n - r + i - 1) --i;
            if (i == 0) break;
            ++combo[i - 1];
            for (std::size_t k = i; k < r; ++k) combo[k] = combo[k - 1] + 1;
        }
    }
    // Failures are remembered as well, so the same leftover groups reached through another choice
    // of subsets are not searched again.
    memo[cle] = false;
    return false;
}

// The reference points into the caller's table, which must outlive its use.
const moteur::ContraintesEnseignant& contraintes_de(
    const std::string& nom, const moteur::ContraintesUtilisateur& contraintes) {
    const auto* c = contraintes.chercher(nom);
    if (!c) throw Erreur(moteur::entre_guillemets(nom));
    return *c;
}

const ContrainteNiveau& contrainte_de(const std::string& niveau,
                                      const moteur::ContraintesEnseignant& contraintes) {
    const auto* c = contraintes.chercher(niveau);
    if (!c) throw Erreur(moteur::entre_guillemets(niveau));
    return *c;
}

// Every combination of one count per range [0, bornes[i]], the first varying slowest.
void produit(const std::vector<std::int64_t>& bornes,
             const std::function<void(const std::vector<std::int64_t>&)>& visiter) {
    // A negative bound is an empty range, hence no visit at all. Without this test its counter,
    // starting at 0, would never equal the bound and the loop below would not end.
    for (std::int64_t b : bornes)
        if (b < 0) return;
    std::vector<std::int64_t> comptes(bornes.size(), 0);
    while (true) {
        // Works like an odometer: bounds {1, 2} give 00, 01, 02, 10, 11, 12. With no bounds at
        // all, the empty combination is visited once.
        visiter(comptes);
        std::size_t i = bornes.size();
        while (i > 0 && comptes[i - 1] == bornes[i - 1]) comptes[--i] = 0;
        if (i == 0) return;
        ++comptes[i - 1];
    }
}

// The search's input rule: no negative value, the first one named, levels first.
void refuser_negatifs(const std::vector<std::string>& liste) {
    // Always throws, so the order of the checks below decides which negative value is named.
    const auto refuser = [](const std::string& quoi, const std::string& valeur) {
        throw Erreur(quoi + " ne peut pas être négatif : " + valeur);
    };
    for (const auto& n : etat().niveaux) {
        const std::string lieu = " du niveau '" + n + "'";
        if (moteur::horaire_volume(n) < 0)
            refuser("'heures'" + lieu, nombres::decimal(moteur::horaire_volume(n)));
        if (moteur::effectif(n) < 0)
            refuser("'groupes'" + lieu, std::to_string(moteur::effectif(n)));
        if (moteur::max_par_enseignant(n) < 0)
            refuser("'max_par_enseignant'" + lieu, std::to_string(moteur::max_par_enseignant(n)));
    }
    if (moteur::nb_niveaux_max_effectif() < 0)
        refuser("'nb_niveaux_max_global'", std::to_string(moteur::nb_niveaux_max_effectif()));
    for (const auto& e : liste) {
        const auto fiche = moteur::fiche_enseignant(e);
        if (!fiche) continue;
        if (fiche->horaire.first < 0)
            refuser("'hp' de l'enseignant '" + e + "'", nombres::decimal(fiche->horaire.first));
        if (fiche->horaire.second < 0)
            refuser("'hsa' de l'enseignant '" + e + "'", nombres::decimal(fiche->horaire.second));
    }
}

}  // namespace

// Turns the counts into one entry of hours per group, compares the totals, and only then tries to
// split the groups over the blocks.
bool verifier_contrainte_blocs_rapide(const AffectationEnseignant& d,
                                      const std::optional<std::vector<double>>& contrainte_blocs) {
    if (!contrainte_blocs) return true;
    const auto& blocs = *contrainte_blocs;
    std::vector<double> groupes;
    for (const auto& [niveau, nombre] : d)
        for (std::int64_t k = 0; k < nombre; ++k) groupes.push_back(moteur::horaire_volume(niveau));
    double total_blocs = 0.0;
    for (double b : blocs) total_blocs += b;
    if (groupes.empty()) return total_blocs == 0.0;
    double total_groupes = 0.0;
    for (double g : groupes) total_groupes += g;
    // The groups may exceed the blocks by exactly 0, 1 or 2 hours: against 18 h of blocks, 19 h
    // goes on and 18.5 h is rejected.
    if (!(total_groupes == total_blocs || total_groupes == total_blocs + 1 ||
          total_groupes == total_blocs + 2))
        return false;
    // One or two groups are judged on their total alone, with no surplus allowed and no split
    // tried.
    if (groupes.size() <= 2) return total_groupes == total_blocs;
    std::vector<double> cibles;
    // A surplus is shared equally between the blocks: blocks of 6, 6 and 6 with 19 h of groups
    // give targets of about 6.33 each.
    for (double b : blocs)
        cibles.push_back(total_groupes > total_blocs
                             ? b + (total_groupes - total_blocs) / static_cast<double>(blocs.size())
                             : b);
    // From here on, indices refer to places in this sorted vector. The order affects which subsets
    // are tried first, not whether a split exists.
    std::stable_sort(groupes.begin(), groupes.end(), std::greater<>());
    std::vector<std::size_t> indices(groupes.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    Memo memo;
    return peut_partitionner(groupes, indices, cibles, memo);
}

// Tries every combination within the levels' own maxima and collects the group totals whose hours
// fit the service. User constraints play no part here; they apply when the assignments are
// generated.
std::vector<std::int64_t> get_nb_groupes_possibles(const std::string& nom) {
    const auto fiche = moteur::fiche_enseignant(nom);
    if (!fiche) return {4, 5};
    const double base = fiche->horaire.first, sup = fiche->horaire.second;
    const auto& niveaux = etat().niveaux;
    std::vector<std::int64_t> bornes;
    for (const auto& n : niveaux) bornes.push_back(moteur::max_par_enseignant(n));
    std::set<std::int64_t> totaux;
    produit(bornes, [&](const std::vector<std::int64_t>& comptes) {
        double heures = 0.0;
        std::int64_t groupes = 0;
        for (std::size_t i = 0; i < niveaux.size(); ++i) {
            heures += static_cast<double>(comptes[i]) * moteur::horaire_volume(niveaux[i]);
            groupes += comptes[i];
        }
        // Without extra hours the service must be met within 0.01 h; with them, both ends of the
        // range count. For 18 h plus 2 with levels of 5.5 and 4.0 h, 2 × 5.5 + 2 × 4.0 = 19 gives
        // a total of 4, and 5 × 4.0 = 20 gives 5.
        const bool compte =
            sup == 0.0 ? std::fabs(heures - base) < 0.01 : base <= heures && heures <= base + sup;
        if (compte) totaux.insert(groupes);
    });
    return {totaux.begin(), totaux.end()};
}

// Walks the product of the allowed levels' ranges and keeps the combinations that reach the total
// and pass every rule. The order of the result follows the sorted levels, the first one's count
// rising slowest.
std::vector<AffectationEnseignant> generer_combinaisons_enseignant(
    const std::string& nom, std::int64_t nb_groupes_total,
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    std::optional<std::int64_t> nb_niveaux_max) {
    const auto fiche = moteur::fiche_enseignant(nom);
    const auto blocs = fiche ? moteur::blocs(*fiche) : std::nullopt;
    const auto& contraintes = contraintes_de(nom, contraintes_utilisateur);
    const auto& niveaux = etat().niveaux;
    std::vector<std::string> autorises;
    for (const auto& n : niveaux) {
        const auto& max = contrainte_de(n, contraintes).max;
        if (!max || *max > 0) autorises.push_back(n);
    }
    // Leaves before a total of 0 could produce an all-zero assignment.
    if (autorises.empty()) return {};
    std::stable_sort(autorises.begin(), autorises.end(), [](const auto& a, const auto& b) {
        return moteur::horaire_volume(a) > moteur::horaire_volume(b);
    });
    std::vector<std::int64_t> bornes;
    std::int64_t somme_bornes = 0;
    for (const auto& n : autorises) {
        // No level can hold more than the whole total, so this cap shortens the walk without
        // losing a combination.
        std::int64_t borne = std::min(moteur::max_par_enseignant(n), nb_groupes_total);
        if (const auto& max = contrainte_de(n, contraintes).max) borne = std::min(borne, *max);
        bornes.push_back(borne);
        somme_bornes += borne;
    }
    if (somme_bornes < nb_groupes_total) return {};
    std::vector<AffectationEnseignant> resultat;
    produit(bornes, [&](const std::vector<std::int64_t>& comptes) {
        std::int64_t somme = 0;
        for (std::int64_t c : comptes) somme += c;
        if (somme != nb_groupes_total) return;
        AffectationEnseignant d;
        for (std::size_t i = 0; i < autorises.size(); ++i) d[autorises[i]] = comptes[i];
        // Forbidden levels get an explicit 0. Every assignment thus has an entry for each level,
        // and an exact count above 0 on a forbidden level rejects it.
        for (const auto& n : niveaux)
            if (!d.contains(n)) d[n] = 0;
        for (const auto& n : niveaux) {
            const auto& exact = contrainte_de(n, contraintes).exact;
            if (exact && d[n] != *exact) return;
        }
        if (!moteur::verifier_horaire(nom, d)) return;
        if (nb_niveaux_max && moteur::nb_niveaux_utilises(d) > *nb_niveaux_max) return;
        if (moteur::nb_niveaux_utilises(d) > moteur::nb_niveaux_max_effectif()) return;
        if (blocs && !blocs->empty() && !verifier_contrainte_blocs_rapide(d, blocs)) return;
        resultat.push_back(d);
    });
    return resultat;
}

std::set<moteur::CleSolution> rechercher_solutions(
    const moteur::ContraintesUtilisateur& contraintes_utilisateur,
    const moteur::NiveauxSouhaites& niveaux_souhaites, const moteur::NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste) {
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    const auto& niveaux = etat().niveaux;
    refuser_negatifs(liste);
    std::set<moteur::CleSolution> solutions_set;
    std::map<std::string, std::vector<std::int64_t>> nb_groupes_par_enseignant;
    for (const auto& e : liste) nb_groupes_par_enseignant[e] = get_nb_groupes_possibles(e);

    std::map<std::string, std::int64_t> total_combos;
    for (const auto& e : liste) {
        std::int64_t total = 0;
        for (std::int64_t g : nb_groupes_par_enseignant[e]) {
            // Looked up inside the loop over totals, so a teacher with no possible total needs no
            // constraint entry at this point.
            const auto& contraintes = contraintes_de(e, contraintes_utilisateur);
            std::vector<std::string> autorises;
            for (const auto& n : niveaux) {
                const auto& max = contrainte_de(n, contraintes).max;
                if (!max || *max > 0) autorises.push_back(n);
            }
            if (autorises.empty()) continue;
            std::int64_t p = 1;
            for (const auto& n : autorises) {
                std::int64_t c = moteur::max_par_enseignant(n);
                if (const auto& max = contrainte_de(n, contraintes).max) c = std::min(c, *max);
                // Size of the product of ranges, before any filter: a total of 4 with maxima 3, 3,
                // 3 and 2 gives 4 × 4 × 4 × 3 = 192. It serves only to order the teachers.
                p *= std::min(g, c) + 1;
            }
            total += p;
        }
        total_combos[e] = total;
    }
    std::vector<std::string> ordre = liste;
    // Teachers with the fewest combinations come first, which keeps the recursion narrow near its
    // root.
    std::stable_sort(ordre.begin(), ordre.end(), [&](const auto& a, const auto& b) {
        return total_combos[a] < total_combos[b];
    });

    moteur::Solution courante;
    std::function<void(std::size_t, const std::map<std::string, std::int64_t>&)> explorer =
        [&](std::size_t index, const std::map<std::string, std::int64_t>& totaux) {
            if (index == ordre.size()) {
                // Overshoots were dropped on the way down, so this rejects levels left short of
                // groups.
                for (const auto& n : niveaux)
                    if (totaux.at(n) != moteur::effectif(n)) return;
                // The key is built with the caller's list, not with `ordre`, which is only the
                // exploration order.
                solutions_set.insert(moteur::solution_to_tuple(courante, liste));
                return;
            }
            const std::string& e = ordre[index];
            for (std::int64_t g : nb_groupes_par_enseignant[e]) {
                const auto* limite = nb_niveaux_max.chercher(e);
                if (!limite) throw Erreur(moteur::entre_guillemets(e));
                for (const auto& d :
                     generer_combinaisons_enseignant(e, g, contraintes_utilisateur, *limite)) {
                    const auto* souhait = niveaux_souhaites.chercher(e);
                    if (!souhait) throw Erreur(moteur::entre_guillemets(e));
                    // A wished level must receive at least one group; a level absent from the
                    // assignment counts as 0.
                    if (*souhait) {
                        const std::int64_t* n = d.chercher(**souhait);
                        if ((n ? *n : 0) < 1) continue;
                    }
                    bool deborde = false;
                    for (const auto& n : niveaux) {
                        const std::int64_t* c = d.chercher(n);
                        // Counts are never negative, so a level that is over its number of groups
                        // cannot come back and the branch can be cut.
                        if (totaux.at(n) + (c ? *c : 0) > moteur::effectif(n)) deborde = true;
                    }
                    if (deborde) continue;
                    auto nouveaux = totaux;
                    for (const auto& n : niveaux) {
                        const std::int64_t* c = d.chercher(n);
                        nouveaux[n] += c ? *c : 0;
                    }
                    // `courante` is shared by the whole recursion, so the entry must be removed
                    // after the call; the totals need no undoing because each branch has its own
                    // copy.
                    courante[e] = d;
                    explorer(index + 1, nouveaux);
                    courante.erase(e);
                }
            }
        };
    std::map<std::string, std::int64_t> depart;
    for (const auto& n : niveaux) depart[n] = 0;
    // With an empty teacher list this goes straight to the final check, which passes only if every
    // level needs 0 groups.
    explorer(0, depart);
    return solutions_set;
}

}  // namespace simple

/*
 * Explains why a search has no solution and looks for single changes that would give some. Each
 * teacher's parameters are expanded into a list of admissible assignments, and the lists are
 * summed into bounds per level and in total. Causes come from empty lists and from bounds that
 * miss a level's number of groups. For a relaxation, one teacher's parameters are copied, changed
 * and expanded again, then solutions are counted with the other teachers' lists unchanged. The
 * whole relies on the starting inputs having no solution, since an unchanged list is answered with
 * zero without counting.
 */
#include "moteur/explication.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "moteur/admissibles.h"
#include "moteur/erreur.h"
#include "moteur/etat.h"
#include "moteur/nombres.h"
#include "moteur/saisie.h"
#include "moteur/table_solutions.h"

namespace moteur {

namespace {

// What one teacher's admissible assignments can give, per level and in all.
struct Bornes {
    // Indexed by level, like niveaux_.noms. The totals are kept apart because they can be tighter
    // than the summed level bounds: assignments {2, 0} and {1, 3} give max {2, 3}, but max_total
    // is 4, not 5.
    std::vector<std::int64_t> min, max;
    std::int64_t min_total = 0, max_total = 0;
};

// The bounds of a non-empty list of assignments.
Bornes bornes_de(const Affectations& affectations) {
    // front() needs at least one assignment, which is why both callers deal with an empty list
    // first.
    const std::size_t nb_niveaux = affectations.front().size();
    Bornes b;
    // The first assignment replaces INT64_MAX in each minimum. Starting the maxima at 0 relies on
    // numbers of groups not being negative.
    b.min.assign(nb_niveaux, INT64_MAX);
    b.max.assign(nb_niveaux, 0);
    b.min_total = INT64_MAX;
    for (const auto& a : affectations) {
        std::int64_t total = 0;
        for (std::size_t n = 0; n < nb_niveaux; ++n) {
            b.min[n] = std::min(b.min[n], a[n]);
            b.max[n] = std::max(b.max[n], a[n]);
            total += a[n];
        }
        b.min_total = std::min(b.min_total, total);
        b.max_total = std::max(b.max_total, total);
    }
    return b;
}

// "a", "a et b", "a, b et c".
std::string enumeration(const std::vector<std::string>& termes) {
    std::string texte;
    for (std::size_t i = 0; i < termes.size(); ++i) {
        // The separator is chosen before it is appended: with three terms, ", " goes before the
        // second and " et " before the third.
        if (i > 0) texte += i + 1 == termes.size() ? " et " : ", ";
        texte += termes[i];
    }
    return texte;
}

std::string heures(double h) { return nombres::decimal(h) + " h"; }

std::string groupes(std::int64_t n) { return nombres::entier(n) + " groupe(s)"; }

// parametres_, candidats_, bornes_ and essais_ share one index, the teacher's position in the list
// given to the constructor, and par_nom_ holds such positions. After construction these starting
// data stay fixed: relaxations work on copies, and only essais_ grows.
class Explicateur {
  public:
    Explicateur(const ContraintesUtilisateur& contraintes, const NiveauxSouhaites& souhaits,
                const NbNiveauxMax& limites, const std::vector<std::string>& liste,
                LimitesComptage travail)
        : niveaux_(lire_niveaux()),
          limite_globale_(nb_niveaux_max_effectif()),
          travail_(std::move(travail)) {
        for (const auto& nom : liste) {
            ParametresEnseignant p;
            p.nom = nom;
            // A teacher without a record is still kept, with no service and no blocks, so that the
            // positions match the list.
            if (const auto fiche = fiche_enseignant(nom)) {
                p.service = fiche->horaire;
                p.blocs = blocs(*fiche);
            }
            p.contraintes = contraintes_par_niveau(nom, contraintes, niveaux_.noms);
            const auto* limite = limites.chercher(nom);
            const auto* souhait = souhaits.chercher(nom);
            // Both maps must have an entry for each listed teacher; a missing one stops the
            // construction with the quoted name.
            if (!limite || !souhait) throw Erreur(entre_guillemets(nom));
            p.nb_niveaux_max = *limite;
            p.souhait = *souhait;
            // The assignments are computed before p is moved away on the next line; swapping the
            // two would expand an emptied object.
            candidats_.push_back(admissibles(p));
            parametres_.push_back(std::move(p));
        }
        preparer_bornes();
        // The count takes the teachers in name order.
        par_nom_.resize(liste.size());
        // Positions are sorted rather than the teachers themselves, so the shared index is
        // untouched: the list C, A, B gives 1, 2, 0.
        std::iota(par_nom_.begin(), par_nom_.end(), std::size_t{0});
        std::sort(par_nom_.begin(), par_nom_.end(),
                  [&](std::size_t a, std::size_t b) { return liste[a] < liste[b]; });
        essais_.resize(liste.size());
    }

    std::vector<Cause> causes() const;
    std::vector<Assouplissement> assouplissements();

  private:
    Affectations admissibles(const ParametresEnseignant& p) const {
        return affectations_admissibles(p, niveaux_, limite_globale_);
    }

    void preparer_bornes();
    Cause cause_enseignant(std::size_t i) const;
    bool bornes_tenues(std::size_t i, const Affectations& nouveaux) const;
    Compte compter(std::size_t i, const Affectations& nouveaux);
    // The number of solutions once teacher i's parameters are `q`.
    Compte compter(std::size_t i, const ParametresEnseignant& q) {
        return compter(i, admissibles(q));
    }
    // Counts the change (teacher i's parameters become `q`) and keeps it when it gives
    // solutions. Returns its number of solutions.
    Compte essayer(std::size_t i, const ParametresEnseignant& q, Assouplissement a,
                   std::vector<Assouplissement>& trouves);
    bool regle_des_heures_avec_hsa(double hsa_en_plus) const;

    NiveauxLus niveaux_;
    std::int64_t limite_globale_;
    std::vector<ParametresEnseignant> parametres_;
    std::vector<Affectations> candidats_;
    std::vector<std::optional<Bornes>> bornes_;  // nothing for an empty list
    // One empty list is enough to rule out any solution, so this count decides which checks still
    // make sense.
    std::size_t nb_vides_ = 0;
    // Over the teachers with assignments.
    Bornes somme_;
    std::vector<std::size_t> par_nom_;
    // Per teacher, the lists already counted and their counts: two changes with the same effect
    // are counted once.
    std::vector<std::vector<std::pair<Affectations, Compte>>> essais_;
    LimitesComptage travail_;  // of each count
};

void Explicateur::preparer_bornes() {
    const std::size_t nb_niveaux = niveaux_.taille();
    somme_.min.assign(nb_niveaux, 0);
    somme_.max.assign(nb_niveaux, 0);
    for (const auto& liste : candidats_) {
        if (liste.empty()) {
            // The empty entry keeps bornes_ aligned with candidats_. Such a teacher adds nothing
            // to the sums, so code that reads somme_ has to consider nb_vides_ as well.
            bornes_.emplace_back();
            ++nb_vides_;
            continue;
        }
        const Bornes b = bornes_de(liste);
        for (std::size_t n = 0; n < nb_niveaux; ++n) {
            somme_.min[n] += b.min[n];
            somme_.max[n] += b.max[n];
        }
        somme_.min_total += b.min_total;
        somme_.max_total += b.max_total;
        bornes_.push_back(b);
    }
}

// Meant for a teacher whose list is empty. The tests go from the most specific reason to the most
// general, and the first one that applies returns, so each such teacher yields one cause.
Cause Explicateur::cause_enseignant(std::size_t i) const {
    const ParametresEnseignant& p = parametres_[i];
    const std::string& e = p.nom;
    Cause cause{"", e, std::nullopt};
    // A level without a maximum counts as allowed, so this holds only when each level has an
    // explicit maximum of 0 or less.
    const bool aucun_niveau = std::all_of(p.contraintes.begin(), p.contraintes.end(),
                                          [](const auto& c) { return c.max && *c.max <= 0; });
    if (aucun_niveau) {
        cause.message = e + " n'a aucun niveau autorisé : son maximum est 0 pour chaque niveau.";
        return cause;
    }
    if (totaux_enseignant(niveaux_, p.service).empty()) {
        std::vector<double> valeurs = niveaux_.heures;
        // std::unique removes only neighbouring duplicates, hence the sort first: 4, 3, 4.5, 4
        // becomes 4.5, 4, 3, and each duration is named once.
        std::sort(valeurs.begin(), valeurs.end(), std::greater<>());
        valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
        std::vector<std::string> termes;
        for (double h : valeurs) termes.push_back(heures(h));
        const auto [hp, hsa] = *p.service;
        const std::string cible =
            hsa == 0.0 ? "exactement les " + heures(hp) + " de " + e
                       : "entre " + heures(hp) + " et " + heures(hp + hsa) + " pour " + e;
        cause.message = "Aucune combinaison de groupes (" + enumeration(termes) + ") ne fait " +
                        cible + " (HP " + nombres::decimal(hp) + ", HSA " + nombres::decimal(hsa) +
                        ").";
        return cause;
    }
    if (p.blocs && !p.blocs->empty()) {
        // Expands the teacher again with only the blocks removed. If assignments appear, the
        // blocks alone are what excludes them; otherwise the search for a reason goes on.
        ParametresEnseignant sans_blocs = p;
        sans_blocs.blocs.reset();
        if (!admissibles(sans_blocs).empty()) {
            std::vector<std::string> termes;
            for (double b : *p.blocs) termes.push_back(heures(b));
            cause.message = "Aucune répartition possible de " + e + " ne se partage en blocs de " +
                            enumeration(termes) + ".";
            return cause;
        }
    }
    if (p.souhait) {
        // Same test for the wished level, with the blocks back in place. When both would have to
        // go, neither test succeeds and the general message at the end is used.
        ParametresEnseignant sans_souhait = p;
        sans_souhait.souhait.reset();
        if (!admissibles(sans_souhait).empty()) {
            const auto& noms = niveaux_.noms;
            if (std::find(noms.begin(), noms.end(), *p.souhait) == noms.end())
                cause.message = "Le niveau souhaité de " + e + " (" + *p.souhait +
                                ") n'est pas un niveau du département.";
            else
                cause.message = e + " ne peut prendre aucun groupe de son niveau souhaité (" +
                                *p.souhait + ") avec ses autres contraintes.";
            return cause;
        }
    }
    cause.message = "Aucune répartition ne convient à " + e +
                    " : ses heures, ses maxima, ses nombres fixés et sa limite de niveaux ne se "
                    "combinent pas avec les groupes à couvrir.";
    return cause;
}

// Lists the teachers' causes first, then the levels' causes in level order. The result is never
// empty, because a general cause is added when nothing else was found.
std::vector<Cause> Explicateur::causes() const {
    std::vector<Cause> causes;
    for (std::size_t i = 0; i < candidats_.size(); ++i)
        if (candidats_[i].empty()) causes.push_back(cause_enseignant(i));
    // The bounds leave out the teachers without assignments: the most they can take together
    // is then unknown, the least is still a true lower bound.
    for (std::size_t n = 0; n < niveaux_.taille(); ++n) {
        const std::string& niveau = niveaux_.noms[n];
        const std::int64_t effectif = niveaux_.effectifs[n];
        // Three teachers who can take at most 2, 1 and 2 groups reach 5 together, so a level with
        // 6 groups is reported. One teacher with an empty list disables this test, but not the one
        // on the minimum.
        if (nb_vides_ == 0 && somme_.max[n] < effectif)
            causes.push_back({"Le niveau " + niveau + " a " + groupes(effectif) +
                                  ", mais les enseignants ne peuvent en prendre que " +
                                  nombres::entier(somme_.max[n]) + " au plus ensemble.",
                              std::nullopt, niveau});
        else if (somme_.min[n] > effectif)
            causes.push_back({"Le niveau " + niveau + " n'a que " + groupes(effectif) +
                                  ", mais les nombres fixés et les minimums des enseignants en "
                                  "demandent au moins " +
                                  nombres::entier(somme_.min[n]) + ".",
                              std::nullopt, niveau});
    }
    // Reached when no list is empty and each level lies within its bounds, so only the combination
    // of the constraints can be at fault.
    if (causes.empty())
        causes.push_back(
            {"Chaque enseignant et chaque niveau est possible séparément ; c'est "
             "leur combinaison qui est impossible.",
             std::nullopt, std::nullopt});
    return causes;
}

// Whether the level and total bounds still allow a solution once teacher i's assignments are
// `nouveaux`. A cheap necessary condition, checked before counting.
bool Explicateur::bornes_tenues(std::size_t i, const Affectations& nouveaux) const {
    // Also protects bornes_de, which cannot take an empty list.
    if (nouveaux.empty()) return false;
    // If a teacher other than i has no assignment, changing i cannot help. One empty list is
    // tolerated only when it is i's own.
    if (nb_vides_ > (candidats_[i].empty() ? 1u : 0u)) return false;
    const Bornes b = bornes_de(nouveaux);
    std::int64_t min_total = somme_.min_total + b.min_total;
    std::int64_t max_total = somme_.max_total + b.max_total;
    // somme_ still contains teacher i's old bounds, so they are taken out after the new ones are
    // added. If the old list was empty, it was never added and there is nothing to remove.
    if (bornes_[i]) {
        min_total -= bornes_[i]->min_total;
        max_total -= bornes_[i]->max_total;
    }
    std::int64_t effectif_total = 0;
    for (std::size_t n = 0; n < niveaux_.taille(); ++n) {
        // With a summed maximum of 6, of which 3 came from teacher i, a new maximum of 1 gives 6 +
        // 1 - 3 = 4, so a level with 5 groups can no longer be covered.
        std::int64_t min = somme_.min[n] + b.min[n], max = somme_.max[n] + b.max[n];
        if (bornes_[i]) {
            min -= bornes_[i]->min[n];
            max -= bornes_[i]->max[n];
        }
        const std::int64_t effectif = niveaux_.effectifs[n];
        if (effectif < min || effectif > max) return false;
        effectif_total += effectif;
    }
    // The totals can fail even when each level passes, because a teacher may not be able to reach
    // the maximum of several levels in the same assignment.
    return min_total <= effectif_total && effectif_total <= max_total;
}

// Goes from the cheapest answer to the dearest: unchanged list, bounds, counts already made, then
// a real count. Zero is returned for the first two without being stored.
Compte Explicateur::compter(std::size_t i, const Affectations& nouveaux) {
    // The inputs' search is empty: the same assignments give nothing.
    if (nouveaux == candidats_[i] || !bornes_tenues(i, nouveaux)) return Compte{};
    // The comparison is on the resulting assignments, not on the parameters, so different changes
    // that lead to the same list share one count.
    for (const auto& [deja, nombre] : essais_[i])
        if (deja == nouveaux) return nombre;
    DonneesSolutions donnees;
    donnees.niveaux = niveaux_.noms;
    donnees.effectifs = niveaux_.effectifs;
    for (std::size_t j : par_nom_) {
        donnees.enseignants.push_back(parametres_[j].nom);
        // Teacher i's new list takes the place of the old one, while the names and lists stay in
        // the same order in both vectors.
        donnees.affectations.push_back(j == i ? nouveaux : candidats_[j]);
    }
    // The limits are passed afresh to each count, so they do not bound the sum of all counts.
    const Compte nombre = construire_liste_solutions(std::move(donnees), travail_).size();
    essais_[i].emplace_back(nouveaux, nombre);
    return nombre;
}

Compte Explicateur::essayer(std::size_t i, const ParametresEnseignant& q, Assouplissement a,
                            std::vector<Assouplissement>& trouves) {
    // The caller leaves nombre_solutions empty in `a`; it is filled here, before the relaxation is
    // moved into the list.
    a.nombre_solutions = compter(i, q);
    const Compte nombre = a.nombre_solutions;
    if (nombre > Compte{}) trouves.push_back(std::move(a));
    return nombre;
}

// Applies the global rule to this explanation's teachers with some HSA added. With levels at 100,
// HP 90 and HSA 8, one more hour gives a maximum of 99, so the rule still fails and no HSA
// relaxation is offered.
bool Explicateur::regle_des_heures_avec_hsa(double hsa_en_plus) const {
    TotauxHeures totaux;
    totaux.niveaux = total_heures_niveaux(etat().niveaux_data);
    for (const auto& p : parametres_) {
        // A teacher without a service adds no hours to either total.
        if (!p.service) continue;
        totaux.hp += p.service->first;
        totaux.hsa += p.service->second;
    }
    totaux.hsa += hsa_en_plus;
    return compatibilite_globale(totaux);
}

// Tries each kind of change on each teacher, always starting from a fresh copy of p so that
// changes never add up. The count of each change that gives solutions then decides the ranking.
std::vector<Assouplissement> Explicateur::assouplissements() {
    std::vector<Assouplissement> trouves;
    // A single change touches one teacher: with two teachers left without assignments, none
    // can help.
    if (nb_vides_ > 1) return trouves;
    for (std::size_t i = 0; i < parametres_.size(); ++i) {
        const ParametresEnseignant& p = parametres_[i];
        const std::string& e = p.nom;
        // With exactly one empty list, only changes to that teacher can bring solutions, so the
        // others are skipped without expanding anything.
        if (nb_vides_ == 1 && !candidats_[i].empty()) continue;

        for (std::size_t n = 0; n < niveaux_.taille(); ++n) {
            const ContrainteNiveau& c = p.contraintes[n];
            // No maximum means nothing to raise, and INT64_MAX is left out because m + 1 would
            // overflow.
            if (!c.max || *c.max == INT64_MAX) continue;
            const std::string& niveau = niveaux_.noms[n];
            const std::int64_t m = *c.max;
            // Both sides are optional, and max is known to be set here, so this is true only when
            // an exact number is set and equals the maximum.
            const bool fixe = c.exact == c.max;
            ParametresEnseignant q = p;
            q.contraintes[n].max = m + 1;
            // The exact number moves with the maximum; left at m, it would still force the old
            // number of groups.
            if (fixe) q.contraintes[n].exact = m + 1;
            const std::string precise = " de " + e + " en " + niveau;
            Compte suffit =
                essayer(i, q,
                        {TypeAssouplissement::max,
                         e,
                         niveau,
                         m + 1,
                         0.0,
                         (fixe ? "porter le nombre fixe de groupes" : "porter le maximum") +
                             precise + " de " + nombres::entier(m) + " à " + nombres::entier(m + 1),
                         {}},
                        trouves);
            if (fixe) {
                // Counts unticking "Fixe" with the maximum kept, only as a yardstick for the
                // removal below. The loop on exact numbers lists that change itself and can reuse
                // this count from essais_.
                q = p;
                q.contraintes[n].exact.reset();
                suffit = std::max(suffit, compter(i, q));
            }
            // Removing the maximum is the larger change: listed only when it gives more than
            // raising it, or than unticking "Fixe".
            q = p;
            q.contraintes[n].max.reset();
            if (fixe) q.contraintes[n].exact.reset();
            const Compte sans_max = compter(i, q);
            // If raising the maximum gives 4 solutions and unticking gives 6, suffit is 6, and the
            // removal is listed only from 7 solutions on.
            if (sans_max > suffit)
                trouves.push_back(
                    {TypeAssouplissement::max, e, niveau, std::nullopt, 0.0,
                     (fixe ? "retirer le nombre fixe de groupes" : "retirer le maximum") + precise +
                         " (" + nombres::entier(m) + ")",
                     sans_max});
        }
        for (std::size_t n = 0; n < niveaux_.taille(); ++n) {
            // Independent of the maximum, so an exact number that differs from it, or has no
            // maximum beside it, is also tried.
            if (!p.contraintes[n].exact) continue;
            ParametresEnseignant q = p;
            q.contraintes[n].exact.reset();
            const std::string& niveau = niveaux_.noms[n];
            essayer(i, q,
                    {TypeAssouplissement::fixe,
                     e,
                     niveau,
                     std::nullopt,
                     0.0,
                     "décocher « Fixe » pour " + e + " en " + niveau,
                     {}},
                    trouves);
        }
        // Adding an hour that leaves the global rule broken would suggest a search that is then
        // refused, so the rule is checked before any count.
        if (p.service && regle_des_heures_avec_hsa(1.0)) {
            ParametresEnseignant q = p;
            q.service->second += 1.0;
            essayer(i, q,
                    {TypeAssouplissement::hsa,
                     e,
                     "",
                     std::nullopt,
                     q.service->second,
                     "donner " + heures(q.service->second) + " de HSA à " + e + " au lieu de " +
                         heures(p.service->second),
                     {}},
                    trouves);
        }
        // The limit is raised by one, and only while it is below the global one: with a global
        // limit of 3, a teacher at 2 is tried at 3, but a teacher at 3 is not tried.
        if (p.nb_niveaux_max && *p.nb_niveaux_max < limite_globale_) {
            ParametresEnseignant q = p;
            const std::int64_t limite = *p.nb_niveaux_max + 1;
            q.nb_niveaux_max = limite;
            essayer(i, q,
                    {TypeAssouplissement::nb_niveaux_max,
                     e,
                     "",
                     limite,
                     0.0,
                     "autoriser " + nombres::entier(limite) + " niveaux à " + e + " au lieu de " +
                         nombres::entier(*p.nb_niveaux_max),
                     {}},
                    trouves);
        }
        if (p.souhait) {
            ParametresEnseignant q = p;
            q.souhait.reset();
            essayer(i, q,
                    {TypeAssouplissement::niveau_souhait,
                     e,
                     "",
                     std::nullopt,
                     0.0,
                     "retirer le niveau souhaité de " + e + " (" + *p.souhait + ")",
                     {}},
                    trouves);
        }
        // An empty list of blocks is treated like none at all, as in cause_enseignant, so there is
        // nothing to remove.
        if (p.blocs && !p.blocs->empty()) {
            ParametresEnseignant q = p;
            q.blocs.reset();
            std::vector<std::string> termes;
            for (double b : *p.blocs) termes.push_back(heures(b));
            essayer(i, q,
                    {TypeAssouplissement::blocs,
                     e,
                     "",
                     std::nullopt,
                     0.0,
                     "retirer la répartition en blocs de " + e + " (" + enumeration(termes) + ")",
                     {}},
                    trouves);
        }
    }
    // The stable sort keeps changes with equal counts in the order they were tried, by teacher and
    // then by kind, so the result does not vary between runs.
    std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) {
        return a.nombre_solutions > b.nombre_solutions;
    });
    // The cut must follow the sort, so that the changes with the fewest solutions are the ones
    // dropped.
    if (trouves.size() > NB_ASSOUPLISSEMENTS_MAX) trouves.resize(NB_ASSOUPLISSEMENTS_MAX);
    return trouves;
}

}  // namespace

std::string texte_solutions(const Compte& nombre) {
    return nombres::entier(nombre) + " solution(s)";
}

const char* nom_type(TypeAssouplissement type) {
    switch (type) {
        case TypeAssouplissement::max:
            return "max";
        case TypeAssouplissement::fixe:
            return "fixe";
        case TypeAssouplissement::hsa:
            return "hsa";
        case TypeAssouplissement::nb_niveaux_max:
            return "nb_niveaux_max";
        case TypeAssouplissement::niveau_souhait:
            return "niveau_souhait";
        case TypeAssouplissement::blocs:
            return "blocs";
    }
    // Reached only for a value that matches none of the cases above.
    return "";
}

Explication expliquer_absence_de_solution(
    const ContraintesUtilisateur& contraintes_utilisateur,
    const NiveauxSouhaites& niveaux_souhaites, const NbNiveauxMax& nb_niveaux_max,
    const std::optional<std::vector<std::string>>& enseignants_liste,
    const LimitesComptage& limites) {
    // Without a list from the caller, the engine's own teachers are used. The copy keeps the names
    // independent of the state.
    const std::vector<std::string> liste =
        enseignants_liste ? *enseignants_liste : etat().enseignants;
    Explicateur explicateur(contraintes_utilisateur, niveaux_souhaites, nb_niveaux_max, liste,
                            limites);
    Explication explication;
    // causes() reads only what the constructor prepared, while assouplissements() runs the counts
    // and is therefore the costly half.
    explication.causes = explicateur.causes();
    explication.assouplissements = explicateur.assouplissements();
    return explication;
}

}  // namespace moteur

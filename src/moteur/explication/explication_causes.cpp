// The causes of an empty search: the teachers without any admissible assignment, then the levels
// that the teachers cannot cover or must exceed together.
#include <algorithm>
#include <functional>

#include "moteur/explication/explication_changements.h"
#include "moteur/explication/explication_comptage.h"
#include "moteur/nombres.h"

namespace moteur {

namespace {

// The least number of groups of level n among the assignments, or 0 when there are none.
std::int64_t minimum(const Candidats& candidats, std::size_t n) {
    // Teachers without assignments have no bounds; 0 makes them demand nothing of the level.
    return candidats.bornes ? candidats.bornes->min[n] : 0;
}

// Finds the one message that fits a teacher without assignments. The tests run from the plainest
// reason to the vaguest and the first that holds returns, so each may rely on the earlier ones
// having failed. The last three tests leave out one kind of constraint and count again: if
// assignments appear, that constraint is to blame.
Cause cause_enseignant(const ComptageExplication& comptage, std::size_t i) {
    const EnseignantExplique& enseignant = comptage.enseignant(i);
    const ParametresEnseignant& p = enseignant.parametres;
    const NiveauxLus& niveaux = comptage.entree().niveaux;
    const std::string& e = p.nom;
    Cause cause{"", e, std::nullopt};
    // Whether the teacher has assignments once `sans` leaves something out.
    const auto possible_sans = [&](const std::function<void(EnseignantExplique&)>& sans) {
        // Works on a copy, so that the teacher held by the count object keeps its constraints for
        // the next test.
        EnseignantExplique autre = enseignant;
        sans(autre);
        return !comptage.calculer(autre)->vide();
    };
    // A level without a maximum is not a forbidden one: a single unset maximum is enough to make
    // this false.
    const bool aucun_niveau = std::all_of(p.contraintes.begin(), p.contraintes.end(),
                                          [](const auto& c) { return c.max && *c.max <= 0; });
    if (aucun_niveau) {
        cause.message = e + " n'a aucun niveau autorisé : son maximum est 0 pour chaque niveau.";
        return cause;
    }
    // Looks at the hours alone, before the other constraints: if no total of group hours suits the
    // service, dropping pins, blocks or the wish cannot help. For instance, with groups of 4 h
    // only, HP 18 and HSA 1 ask for 18 to 19 h, which falls between 16 and 20.
    if (totaux_enseignant(niveaux, p.service).empty()) {
        // The distinct group hours, largest first: levels of 4, 3, 4 and 5 h give the three terms
        // 5, 4 and 3. The sort must come before unique, which only drops neighbouring duplicates.
        std::vector<double> valeurs = niveaux.heures;
        std::sort(valeurs.begin(), valeurs.end(), std::greater<>());
        valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
        std::vector<std::string> termes;
        for (double h : valeurs) termes.push_back(texte_heures(h));
        const auto [hp, hsa] = *p.service;
        // Without HSA the range shrinks to a single total, so the sentence says "exactement"
        // instead of giving two ends.
        const std::string cible = hsa == 0.0 ? "exactement les " + texte_heures(hp) + " de " + e
                                             : "entre " + texte_heures(hp) + " et " +
                                                   texte_heures(hp + hsa) + " pour " + e;
        cause.message = "Aucune combinaison de groupes (" + enumeration(termes) + ") ne fait " +
                        cible + " (HP " + nombres::decimal(hp) + ", HSA " + nombres::decimal(hsa) +
                        ").";
        return cause;
    }
    // All the pins are dropped together, so the message lists them all and does not single out one
    // of them.
    if (!enseignant.fixations.empty() &&
        possible_sans([](EnseignantExplique& autre) { autre.fixations.clear(); })) {
        std::vector<std::string> termes;
        for (const auto& [n, groupes] : enseignant.fixations)
            termes.push_back(texte_groupes(groupes) + " de " + niveaux.noms[n]);
        cause.message = "Aucune répartition possible de " + e + " n'a les nombres fixés (" +
                        enumeration(termes) + ").";
        return cause;
    }
    // An empty list of blocks counts as no split, so it is never named as the reason.
    if (p.blocs && !p.blocs->empty() &&
        possible_sans([](EnseignantExplique& autre) { autre.parametres.blocs.reset(); })) {
        std::vector<std::string> termes;
        for (double b : *p.blocs) termes.push_back(texte_heures(b));
        cause.message = "Aucune répartition possible de " + e + " ne se partage en blocs de " +
                        enumeration(termes) + ".";
        return cause;
    }
    // Only the wish is dropped here. The message then separates a wish for a level that the search
    // does not have from a wish that the other constraints rule out.
    if (p.souhait &&
        possible_sans([](EnseignantExplique& autre) { autre.parametres.souhait.reset(); })) {
        if (std::find(niveaux.noms.begin(), niveaux.noms.end(), *p.souhait) == niveaux.noms.end())
            cause.message = "Le niveau souhaité de " + e + " (" + *p.souhait +
                            ") n'est pas un niveau du département.";
        else
            cause.message = e + " ne peut prendre aucun groupe de son niveau souhaité (" +
                            *p.souhait + ") avec ses autres contraintes.";
        return cause;
    }
    // Also reached when two kinds of constraints each block the teacher: if both the pins and the
    // blocks are impossible, leaving out either one alone still gives no assignment.
    cause.message = "Aucune répartition ne convient à " + e +
                    " : ses heures, ses maxima, ses nombres fixés et sa limite de niveaux ne se "
                    "combinent pas avec les groupes à couvrir.";
    return cause;
}

// Why teacher i must take its least number of groups of level n (not fixed there): its wished
// level, its hours alone (they force as many), or its other constraints.
std::string raison_du_minimum(const ComptageExplication& comptage, std::size_t i, std::size_t n) {
    const EnseignantExplique& enseignant = comptage.enseignant(i);
    const ParametresEnseignant& p = enseignant.parametres;
    if (p.souhait && *p.souhait == comptage.entree().niveaux.noms[n]) {
        EnseignantExplique sans_souhait = enseignant;
        sans_souhait.parametres.souhait.reset();
        // The wish is named only when the minimum falls to 0 without it. If it goes from 2 to 1,
        // something else forces a group too, and the tests below decide.
        if (minimum(*comptage.calculer(sans_souhait), n) == 0) return "pour son niveau souhaité";
    }
    // Only the hours and the levels' own limits.
    EnseignantExplique libre = enseignant;
    // Everything but the service is cleared from the copy, so a minimum that remains comes from
    // the hours and the levels themselves.
    libre.fixations.clear();
    libre.parametres.souhait.reset();
    libre.parametres.blocs.reset();
    libre.parametres.nb_niveaux_max.reset();
    // Each entry is reset in place rather than removed, because the constraints are indexed by
    // level.
    std::fill(libre.parametres.contraintes.begin(), libre.parametres.contraintes.end(),
              ContrainteNiveau{});
    const PtrCandidats candidats = comptage.calculer(libre);
    // Compares the minimum forced by the hours with the one the teacher really has. If the teacher
    // must take 2 groups and the hours alone force 2, they explain it; if they force only 1, the
    // other constraints account for the rest.
    const std::int64_t par_les_heures = minimum(*candidats, n);
    if (!candidats->vide() && par_les_heures >= minimum(*comptage.candidats(i), n))
        return "pour son total d'heures";
    return "avec ses autres contraintes";
}

// "Le niveau 6e n'a que 8 groupes, mais les nombres fixés (Martin 2, Dubois 2) et les minimums
// (Lefèvre au moins 2 pour son total d'heures) en demandent au moins 10."
std::string message_niveau_depasse(const ComptageExplication& comptage, std::size_t n) {
    const NiveauxLus& niveaux = comptage.entree().niveaux;
    std::vector<std::string> fixes, minimums;
    for (std::size_t i = 0; i < comptage.taille(); ++i) {
        const std::int64_t min = minimum(*comptage.candidats(i), n);
        // Skips those who can do without this level, and those without any assignment, whose
        // minimum reads as 0.
        if (min <= 0) continue;
        const EnseignantExplique& e = comptage.enseignant(i);
        // A count is shown as fixed whether it comes from the teacher's own exact number or from a
        // pin on this level. It needs no reason after it, so raison_du_minimum, which counts
        // again, is called only for the others.
        const bool fixe = e.parametres.contraintes[n].exact ||
                          std::any_of(e.fixations.begin(), e.fixations.end(),
                                      [&](const auto& f) { return f.first == n; });
        const std::string& nom = e.parametres.nom;
        if (fixe)
            fixes.push_back(nom + " " + nombres::entier(min));
        else
            minimums.push_back(nom + " au moins " + nombres::entier(min) + " " +
                               raison_du_minimum(comptage, i, n));
    }
    std::vector<std::string> parts;
    // A group without names is left out, so the sentence never shows empty brackets.
    if (!fixes.empty()) parts.push_back("les nombres fixés (" + enumeration(fixes) + ")");
    if (!minimums.empty()) parts.push_back("les minimums (" + enumeration(minimums) + ")");
    return "Le niveau " + niveaux.noms[n] + " n'a que " + texte_groupes(niveaux.effectifs[n]) +
           ", mais " + enumeration(parts) + " en demandent au moins " +
           nombres::entier(comptage.somme().min[n]) + ".";
}

}  // namespace

// Lists the teachers' causes first, in list order, then those of the levels, in level order. A
// level gives at most one cause, since the two tests on it exclude each other.
std::vector<Cause> causes(const ComptageExplication& comptage) {
    std::vector<Cause> causes;
    for (std::size_t i = 0; i < comptage.taille(); ++i)
        if (comptage.candidats(i)->vide()) causes.push_back(cause_enseignant(comptage, i));
    // The bounds leave out the teachers without assignments: the most they can take together
    // is then unknown, the least is still a true lower bound.
    const NiveauxLus& niveaux = comptage.entree().niveaux;
    const Bornes& somme = comptage.somme();
    for (std::size_t n = 0; n < niveaux.taille(); ++n) {
        const std::string& niveau = niveaux.noms[n];
        const std::int64_t effectif = niveaux.effectifs[n];
        // With 8 groups to cover and at most 6 taken together, the level is short, but this is
        // said only if every teacher has assignments: one left out of the bounds might have taken
        // the other 2. A least total of 10 for 8 groups is reported in either case.
        if (comptage.nb_vides() == 0 && somme.max[n] < effectif)
            causes.push_back({"Le niveau " + niveau + " a " + texte_groupes(effectif) +
                                  ", mais les enseignants ne peuvent en prendre que " +
                                  nombres::entier(somme.max[n]) + " au plus ensemble.",
                              std::nullopt, niveau});
        else if (somme.min[n] > effectif)
            causes.push_back({message_niveau_depasse(comptage, n), std::nullopt, niveau});
    }
    // Guarantees at least one cause: nothing wrong was found with a teacher or a level taken
    // alone, so the blame goes to the combination.
    if (causes.empty())
        causes.push_back(
            {"Chaque enseignant et chaque niveau est possible séparément ; c'est "
             "leur combinaison qui est impossible.",
             std::nullopt, std::nullopt});
    return causes;
}

}  // namespace moteur

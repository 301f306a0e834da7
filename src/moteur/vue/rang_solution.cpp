/*
 * Finds the position of a distribution in a search's list of solutions. When the list's source
 * holds counted data, each teacher's groups are turned into the index of one counted assignment,
 * and the source computes the rank from those indices. Otherwise the list is compared entry by
 * entry. On both paths a missing level and a level with 0 groups count the same.
 */
#include "moteur/vue/rang_solution.h"

#include <algorithm>
#include <memory>

#include "moteur/tables/source_explorable.h"
#include "moteur/tables/table_solutions.h"

namespace moteur {

namespace {

std::int64_t groupes_de(const AffectationEnseignant& affectation, const std::string& niveau) {
    const std::int64_t* nombre = affectation.chercher(niveau);
    return nombre ? *nombre : 0;
}

// Whether every level of `a` with groups is one of `niveaux`.
bool dans_les_niveaux(const AffectationEnseignant& a, const std::vector<std::string>& niveaux) {
    return std::all_of(a.begin(), a.end(), [&](const auto& entree) {
        return entree.second == 0 ||
               std::find(niveaux.begin(), niveaux.end(), entree.first) != niveaux.end();
    });
}

// Each teacher's assignment as its index in the counted data, or none when one is missing.
std::optional<std::vector<std::size_t>> choix_de(const DonneesSolutions& d,
                                                 const Solution& solution) {
    // The loop below looks up only the teachers of the counted data, so an extra one is caught
    // here.
    if (solution.size() != d.enseignants.size()) return std::nullopt;
    std::vector<std::size_t> choix;
    std::vector<std::int64_t> comptes(d.niveaux.size());
    for (std::size_t j = 0; j < d.enseignants.size(); ++j) {
        const AffectationEnseignant* a = solution.chercher(d.enseignants[j]);
        if (!a || !dans_les_niveaux(*a, d.niveaux)) return std::nullopt;
        for (std::size_t n = 0; n < d.niveaux.size(); ++n)
            comptes[n] = groupes_de(*a, d.niveaux[n]);
        // The counted assignments are sorted and distinct.
        const auto& liste = d.affectations[j];
        // lower_bound gives the first entry not less than the counts, hence the equality test: in
        // {0,2}, {1,1}, {2,0}, counts {1,0} land on {1,1} and yield none, while {1,1} yields index
        // 1.
        const auto it = std::lower_bound(liste.begin(), liste.end(), comptes);
        if (it == liste.end() || *it != comptes) return std::nullopt;
        choix.push_back(static_cast<std::size_t>(it - liste.begin()));
    }
    return choix;
}

}  // namespace

bool memes_groupes(const Solution& a, const Solution& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [nom, groupes_a] : a) {
        const AffectationEnseignant* groupes_b = b.chercher(nom);
        if (!groupes_b) return false;
        // Both sides are walked, since a level held by one side alone must still be compared with
        // 0 on the other.
        for (const auto* source : {&groupes_a, groupes_b})
            for (const auto& [niveau, nombre] : *source)
                if (groupes_de(groupes_a, niveau) != groupes_de(*groupes_b, niveau)) return false;
    }
    return true;
}

std::optional<Nombre> rang_solution(const ListeSolutions& toutes, const Solution& solution) {
    const auto source = std::dynamic_pointer_cast<const SourceExplorable>(toutes.source());
    if (source) {
        const auto choix = choix_de(source->donnees_comptees(), solution);
        if (!choix) return std::nullopt;
        return source->rang(*choix);
    }
    // A plain list is short: the search gives one only when it finds no solution.
    const Nombre taille = toutes.size();
    for (Nombre i = 0; i < taille; ++i)
        if (memes_groupes(toutes[i], solution)) return i;
    return std::nullopt;
}

}  // namespace moteur

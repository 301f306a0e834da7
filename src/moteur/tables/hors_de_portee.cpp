/*
 * Ranks levels by how much freedom the assignments leave on them, and puts the first ones into a
 * French message on why the exact count is out of reach. The message calls the ranking with its
 * default limit, so it names two levels at most, and it is complete even when the ranking comes
 * back empty.
 */
#include "moteur/tables/hors_de_portee.h"

#include <algorithm>
#include <numeric>

namespace moteur {

std::vector<std::string> niveaux_dominants(const DonneesSolutions& d, std::size_t nombre) {
    const std::size_t l = d.niveaux.size();
    std::vector<std::int64_t> liberte(l, 0);
    for (const auto& liste : d.affectations) {
        // Without assignments, minmax_element would return the end iterator, which must not be
        // dereferenced.
        if (liste.empty()) continue;
        for (std::size_t n = 0; n < l; ++n) {
            const auto [petit, grand] =
                std::minmax_element(liste.begin(), liste.end(),
                                    [n](const auto& a, const auto& b) { return a[n] < b[n]; });
            // A teacher whose assignments give 1 to 4 groups on level n adds 3; one with a fixed
            // number adds 0.
            liberte[n] += (*grand)[n] - (*petit)[n];
        }
    }
    std::vector<std::size_t> ordre(l);
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    // Stable, so levels of equal freedom keep the data's order and the message stays the same from
    // run to run.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t a, std::size_t b) { return liberte[a] > liberte[b]; });
    std::vector<std::string> noms;
    for (std::size_t i = 0; i < ordre.size() && noms.size() < nombre; ++i)
        if (liberte[ordre[i]] > 0) noms.push_back(d.niveaux[ordre[i]]);
    return noms;
}

std::string texte_hors_de_portee(const std::string& quoi, const DonneesSolutions& d) {
    std::string texte = quoi +
                        " demande le nombre exact des solutions, hors de portée pour ce "
                        "département. Fixez des nombres de groupes ou limitez les niveaux de "
                        "quelques enseignants";
    const auto niveaux = niveaux_dominants(d);
    if (!niveaux.empty()) {
        texte += " (surtout en " + niveaux[0];
        if (niveaux.size() > 1) texte += " et en " + niveaux[1];
        texte += ")";
    }
    return texte + " pour le ramener à portée.";
}

}  // namespace moteur

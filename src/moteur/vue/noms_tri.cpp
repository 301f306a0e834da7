/*
 * Maps each sort order to its name and back; the reverse lookup compares against what nom_tri
 * returns, so both directions share one set of names.
 */
#include "moteur/vue/noms_tri.h"

namespace moteur {

std::string nom_tri(Tri tri) {
    switch (tri) {
        case Tri::canonique:
            return "";
        case Tri::niveaux:
            return "niveaux";
        case Tri::equilibre:
            return "equilibre";
        case Tri::voeux:
            return "voeux";
        case Tri::continuite:
            return "continuite";
    }
    // Reached only by a value that no case lists.
    return "";
}

std::optional<Tri> tri_nomme(std::string_view nom) {
    for (const Tri tri : TOUS_CRITERES)
        if (nom == nom_tri(tri)) return tri;
    return std::nullopt;
}

}  // namespace moteur

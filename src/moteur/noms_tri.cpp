/*
 * Turns each order into its written name and back; the reverse look-up compares with nom_tri over
 * CRITERES, so one switch serves both directions.
 */
#include "moteur/noms_tri.h"

namespace moteur {

std::string nom_tri(Tri tri) {
    switch (tri) {
        case Tri::canonique:
            return "";
        case Tri::niveaux:
            return "niveaux";
        case Tri::equilibre:
            return "equilibre";
    }
    return "";
}

std::optional<Tri> tri_nomme(std::string_view nom) {
    for (const Tri tri : CRITERES)
        if (nom == nom_tri(tri)) return tri;
    return std::nullopt;
}

}  // namespace moteur

/*
 * Pads UTF-8 text to a width counted in code points: both padding functions measure the text with
 * nb_caracteres and add the missing spaces on one side.
 */
#include "export/colonnes.h"

#include <utf8proc.h>

namespace rapports {

namespace {

// The comparison comes first because the sizes are unsigned: a longer text would otherwise wrap to
// a huge count. "Élodie" has 7 bytes but 6 characters, so a width of 8 needs 2 spaces.
std::size_t espaces_manquants(std::string_view texte, std::size_t largeur) {
    const std::size_t longueur = nb_caracteres(texte);
    return longueur < largeur ? largeur - longueur : 0;
}

}  // namespace

std::size_t nb_caracteres(std::string_view texte) {
    const auto* octets = reinterpret_cast<const utf8proc_uint8_t*>(texte.data());
    const auto taille = static_cast<utf8proc_ssize_t>(texte.size());
    std::size_t nombre = 0;
    for (utf8proc_ssize_t position = 0; position < taille; ++nombre) {
        utf8proc_int32_t point = 0;
        // The result is the length of the sequence read, or a negative code on bad input.
        // Advancing by at least one byte ensures that the loop ends.
        const utf8proc_ssize_t lus = utf8proc_iterate(octets + position, taille - position, &point);
        // A byte that starts no valid sequence takes one column of its own.
        position += lus > 0 ? lus : 1;
    }
    return nombre;
}

std::string a_gauche(std::string_view texte, std::size_t largeur) {
    std::string ligne(texte);
    ligne.append(espaces_manquants(texte, largeur), ' ');
    return ligne;
}

std::string a_droite(std::string_view texte, std::size_t largeur) {
    std::string ligne(espaces_manquants(texte, largeur), ' ');
    ligne += texte;
    return ligne;
}

}  // namespace rapports

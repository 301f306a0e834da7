#include "export/colonnes.h"

namespace rapports {

namespace {

std::size_t espaces_manquants(std::string_view texte, std::size_t largeur) {
    const std::size_t longueur = nb_caracteres(texte);
    return longueur < largeur ? largeur - longueur : 0;
}

}  // namespace

std::size_t nb_caracteres(std::string_view texte) {
    std::size_t nombre = 0;
    for (const char c : texte)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++nombre;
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

/*
 * Turns a count of solutions into display text, starting from the decimal digits that entier
 * gives. One fixed digit limit decides both whether a count is shortened and whether it is
 * reported as rounded.
 */
#include "moteur/texte_compte.h"

#include "moteur/nombres.h"

namespace nombres {

std::string compte_groupe(const moteur::Nombre& nombre) {
    const std::string chiffres = entier(nombre);
    std::string texte;
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
        // A separator goes in when the digits left are a multiple of three: in 26772, before index
        // 2, with three left.
        if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += ' ';
        texte += chiffres[i];
    }
    return texte;
}

std::string compte_hors_de_portee(std::optional<double> estimation) {
    std::string texte = "nombre exact hors de portée";
    if (estimation) texte += " — " + environ(*estimation) + " solutions (estimation)";
    return texte;
}

bool compte_arrondi(const moteur::Nombre& nombre) {
    // Same limit as compte_lisible, so 15 digits count as exact and 16 as rounded.
    return entier(nombre).size() > CHIFFRES_LISIBLES;
}

std::string compte_lisible(const moteur::Nombre& nombre) {
    const std::string chiffres = entier(nombre);
    if (chiffres.size() <= CHIFFRES_LISIBLES) {
        std::string texte;
        for (std::size_t i = 0; i < chiffres.size(); ++i) {
            if (i > 0 && (chiffres.size() - i) % 3 == 0) texte += "\xE2\x80\xAF";  // U+202F
            texte += chiffres[i];
        }
        return texte;
    }
    // Three significant digits, rounded half up on the fourth: 9,995 × 10ⁿ gives 1,00 × 10ⁿ⁺¹.
    int tete = std::stoi(chiffres.substr(0, 3));
    // Over 15 digits here, so the first four exist; 16 digits give the power 15.
    std::size_t puissance = chiffres.size() - 1;
    if (chiffres[3] >= '5') ++tete;
    if (tete == 1000) {
        tete = 100;
        ++puissance;
    }
    const std::string t = std::to_string(tete);
    return t.substr(0, 1) + "," + t.substr(1) + " × 10" + exposant(puissance);
}

}  // namespace nombres

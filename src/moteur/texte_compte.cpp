#include "moteur/texte_compte.h"

#include "moteur/nombres.h"

namespace nombres {

std::string compte(const moteur::Nombre& nombre) { return entier(nombre); }

std::string compte_groupe(const moteur::Nombre& nombre) {
    const std::string chiffres = compte(nombre);
    std::string texte;
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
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

}  // namespace nombres

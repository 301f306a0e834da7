#include "cli/explication.h"

#include "moteur/nombres.h"
#include "moteur/types.h"

namespace cli {

namespace {

std::string texte_json(const std::string& texte) {
    return moteur::Valeur(texte).dump(-1, ' ', false, moteur::Valeur::error_handler_t::replace);
}

std::string membre(const char* cle, const std::string& valeur_json) {
    return std::string(", \"") + cle + "\": " + valeur_json;
}

std::string cause_json(const moteur::Cause& cause) {
    std::string objet = "{\"message\": " + texte_json(cause.message);
    if (cause.enseignant) objet += membre("enseignant", texte_json(*cause.enseignant));
    if (cause.niveau) objet += membre("niveau", texte_json(*cause.niveau));
    return objet + "}";
}

std::string assouplissement_json(const moteur::Assouplissement& a) {
    using moteur::TypeAssouplissement;
    std::string objet = std::string("{\"type\": \"") + moteur::nom_type(a.type) + "\"";
    objet += membre("enseignant", texte_json(a.enseignant));
    if (a.type == TypeAssouplissement::max || a.type == TypeAssouplissement::fixe)
        objet += membre("niveau", texte_json(a.niveau));
    if (a.type == TypeAssouplissement::max || a.type == TypeAssouplissement::nb_niveaux_max)
        objet += membre("valeur", a.entier ? nombres::entier(*a.entier) : "null");
    if (a.type == TypeAssouplissement::hsa) objet += membre("valeur", nombres::decimal(a.hsa));
    objet += membre("message", texte_json(a.message));
    // A count is written with all its digits, whatever its size.
    objet += membre("nombre_solutions", nombres::entier(a.nombre_solutions));
    return objet + "}";
}

}  // namespace

std::string explication_json(const moteur::Explication& explication) {
    std::string texte = "{\"causes\": [";
    for (std::size_t i = 0; i < explication.causes.size(); ++i)
        texte += (i ? ", " : "") + cause_json(explication.causes[i]);
    texte += "], \"assouplissements\": [";
    for (std::size_t i = 0; i < explication.assouplissements.size(); ++i)
        texte += (i ? ", " : "") + assouplissement_json(explication.assouplissements[i]);
    return texte + "]}";
}

void ecrire_explication(std::ostream& sortie, const moteur::Explication& explication) {
    sortie << "\nPourquoi ?\n";
    for (const auto& cause : explication.causes) sortie << "  - " << cause.message << "\n";
    if (explication.assouplissements.empty()) {
        sortie << "\nAucun changement isolé de ces contraintes ne donne de solution.\n";
        return;
    }
    sortie << "\nPour obtenir des solutions, il suffirait de :\n";
    for (const auto& a : explication.assouplissements)
        sortie << "  - " << a.message << " : " << moteur::texte_solutions(a.nombre_solutions)
               << "\n";
}

}  // namespace cli

#include "cli/explication.h"

#include "cli/json.h"

#include "moteur/nombres.h"
#include "moteur/types.h"

namespace cli {

namespace {

using Json = moteur::Valeur;

Json cause_json(const moteur::Cause& cause) {
    Json objet = {{"message", cause.message}};
    if (cause.enseignant) objet["enseignant"] = *cause.enseignant;
    if (cause.niveau) objet["niveau"] = *cause.niveau;
    return objet;
}

// A change without its number of solutions.
Json changement_json(const moteur::Assouplissement& a) {
    using Valeur = moteur::GenreAssouplissement::Valeur;
    const moteur::GenreAssouplissement& genre = moteur::genre(a.type);
    Json objet = {{"type", genre.nom}};
    if (a.type == moteur::TypeAssouplissement::paire) {
        // Each change of a pair gives no solution alone (pairs are listed only then): the
        // same object as a single change, with 0.
        objet["changements"] = Json::array();
        for (const auto& c : a.changements) {
            Json changement = changement_json(c);
            changement["nombre_solutions"] = 0;
            objet["changements"].push_back(std::move(changement));
        }
    } else {
        objet["enseignant"] = a.enseignant;
    }
    if (genre.niveau) objet["niveau"] = a.niveau;
    if (genre.valeur == Valeur::entier)
        objet["valeur"] = a.entier ? Json(*a.entier) : Json(nullptr);
    if (genre.valeur == Valeur::heures) objet["valeur"] = a.heures;
    objet["message"] = a.message;
    return objet;
}

// The change with its number of solutions last, written with all its digits: a count may be
// beyond what a JSON value holds.
std::string assouplissement_json(const moteur::Assouplissement& a) {
    std::string objet = valeur_json(changement_json(a));
    objet.pop_back();
    return objet + ",\"nombre_solutions\":" + nombres::entier(a.nombre_solutions) + "}";
}

}  // namespace

std::string explication_json(const moteur::Explication& explication) {
    Json causes = Json::array();
    for (const auto& cause : explication.causes) causes.push_back(cause_json(cause));
    std::string objet = "{\"causes\":" + valeur_json(causes) + ",\"assouplissements\":[";
    for (std::size_t i = 0; i < explication.assouplissements.size(); ++i)
        objet += (i ? "," : "") + assouplissement_json(explication.assouplissements[i]);
    objet += "]";
    if (explication.limite_atteinte) objet += ",\"note\":" + valeur_json(moteur::note(explication));
    return objet + "}";
}

void ecrire_explication(std::ostream& sortie, const moteur::Explication& explication) {
    sortie << "\nPourquoi ?\n";
    for (const auto& cause : explication.causes) sortie << "  - " << cause.message << "\n";
    sortie << "\n" << moteur::introduction(explication) << "\n";
    for (const auto& a : explication.assouplissements)
        sortie << "  - " << a.message << " : " << moteur::texte_solutions(a.nombre_solutions)
               << "\n";
    if (explication.limite_atteinte) sortie << "\n" << moteur::note(explication) << "\n";
}

}  // namespace cli

/*
 * Turns engine values into the short French texts of the windows, with no state of its own:
 * numbers go through the `nombres` helpers, the pieces are joined as UTF-8, and the texts returned
 * as QString are converted last.
 */
#include "interface/textes.h"
#include "moteur/texte_compte.h"

#include "moteur/departement/etat.h"
#include "moteur/nombres.h"

namespace textes {

std::string compte_court(const moteur::Nombre& nombre) {
    return nombres::compte_arrondi(nombre) ? nombres::compte_lisible(nombre)
                                           : nombres::entier(nombre);
}

QString titre_principal(const std::string& etablissement, const std::string& matiere) {
    std::string titre;
    if (!etablissement.empty() && !matiere.empty())
        titre = etablissement + " - " + matiere + " - v2.1";
    else if (!etablissement.empty())
        titre = etablissement + " - v2.1";
    else if (!matiere.empty())
        titre = matiere + " - v2.1";
    else
        titre = "Horalis";
    return depuis_utf8(titre);
}

std::string horaire_court(std::pair<double, double> horaire) {
    const auto [base, sup] = horaire;
    // A supplement of zero is left out: (18, 2) gives "18.0h + 2.0h", while (18, 0) falls through
    // to "18.0h".
    if (sup > 0) return nombres::decimal(base) + "h + " + nombres::decimal(sup) + "h";
    return nombres::decimal(base) + "h";
}

std::string repartition_courte(const moteur::FicheEnseignant& fiche) {
    // The two blocks arrive already formatted, so they are only joined, with the unit written once
    // after the second.
    const auto paire = moteur::textes_blocs(fiche);
    if (!paire) return "-";
    return paire->first + "+" + paire->second + "h";
}

std::string a_propos(const std::string& premiere_ligne) {
    return premiere_ligne + "\n\n\n\n\n\nLangage : C++ / Qt 6";
}

// The size is asked only of an exact list; otherwise the sentence is built from the estimate.
QString solutions_trouvees(const moteur::ListeSolutions& solutions) {
    return depuis_utf8(solutions.exacte()
                           ? compte_court(solutions.size()) + " solution(s) trouvée(s)"
                           : nombres::compte_hors_de_portee(solutions.estimation()));
}

}  // namespace textes

#include "interface/textes.h"

#include "moteur/erreur.h"
#include "moteur/nombres.h"

namespace textes {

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
    if (sup > 0) return nombres::decimal(base) + "h + " + nombres::decimal(sup) + "h";
    return nombres::decimal(base) + "h";
}

std::string repartition_courte(const moteur::FicheEnseignant& fiche) {
    const auto& blocs = fiche.contrainte_repartition;
    if (blocs.is_null() || (blocs.is_array() && blocs.empty())) return "-";
    if (!blocs.is_array() || blocs.size() < 2)
        throw moteur::Erreur("'contrainte_repartition' de l'enseignant " +
                             moteur::entre_guillemets(fiche.nom) + " n'est pas une paire d'heures");
    return nombres::tel_que_tenu(blocs[0]) + "+" + nombres::tel_que_tenu(blocs[1]) + "h";
}

std::string a_propos(const std::string& premiere_ligne) {
    return premiere_ligne + "\n\n\n\n\n\nLangage : C++ / Qt 6";
}

}  // namespace textes

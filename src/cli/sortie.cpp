#include "cli/sortie.h"

#include <algorithm>
#include <unordered_map>

#include "cli/json.h"
#include "export/colonnes.h"
#include "moteur/departement/calcul.h"
#include "moteur/nombres.h"
#include "moteur/texte_compte.h"
#include "moteur/types.h"

namespace cli {

namespace {

using rapports::a_droite, rapports::a_gauche, rapports::nb_caracteres;

void ecrire_tableau(std::ostream& sortie, const moteur::Solution& solution,
                    const std::vector<std::string>& niveaux) {
    const std::string titre_nom = "Enseignant", titre_heures = "Heures";
    std::size_t colonne_nom = nb_caracteres(titre_nom);
    for (const auto& [nom, grp] : solution) colonne_nom = std::max(colonne_nom, nb_caracteres(nom));
    std::string ligne = "  " + a_gauche(titre_nom, colonne_nom);
    for (const auto& niveau : niveaux)
        ligne += "  " + a_droite(niveau, std::max<std::size_t>(nb_caracteres(niveau), 2));
    sortie << ligne << "  " << titre_heures << "\n";
    for (const auto& [nom, grp] : solution) {
        ligne = "  " + a_gauche(nom, colonne_nom);
        for (const auto& niveau : niveaux) {
            const std::int64_t* nombre = grp.chercher(niveau);
            ligne += "  " + a_droite(nombres::entier(nombre ? *nombre : 0),
                                     std::max<std::size_t>(nb_caracteres(niveau), 2));
        }
        sortie << ligne << "  "
               << a_droite(nombres::decimal(moteur::total_heures(grp)), nb_caracteres(titre_heures))
               << "\n";
    }
}

}  // namespace

void ecrire_texte(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                  std::uint64_t limite, const std::vector<std::string>& niveaux,
                  const ValeursCriteres& criteres) {
    // Looking for the solutions shown, and one more, may find all of them: the count is then
    // known exactly.
    solutions.existe(limite);
    const bool exacte = solutions.exacte();
    if (exacte)
        sortie << nombres::entier(solutions.size()) << " solution(s) trouvée(s)\n";
    else
        sortie << nombres::compte_hors_de_portee(solutions.estimation()) << "\n";
    std::uint64_t montrees = 0;
    // An output that fails (a full disk) stops the listing: the rest would go nowhere.
    for (; montrees < limite && sortie && solutions.existe(montrees); ++montrees) {
        sortie << "\nSolution " << montrees + 1;
        if (const auto valeurs = criteres ? criteres(montrees) : std::nullopt)
            sortie << (valeurs->size() == 1 ? " (critère : " : " (critères : ")
                   << texte_valeurs(*valeurs) << ")";
        sortie << "\n";
        ecrire_tableau(sortie, solutions[montrees], niveaux);
    }
    if (!solutions.existe(montrees)) return;
    if (exacte)
        sortie << "\n(" << nombres::entier(moteur::Nombre(solutions.size() - montrees))
               << " autre(s) solution(s) non affichée(s) ; voir --limite)\n";
    else
        sortie << "\n(autres solutions non affichées ; voir --limite)\n";
}

std::string texte_valeurs(const std::vector<std::int64_t>& valeurs) {
    std::string texte;
    for (const std::int64_t v : valeurs) texte += (texte.empty() ? "" : ", ") + nombres::entier(v);
    return texte;
}

void ecrire_json(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                 std::optional<std::uint64_t> limite, const std::string& membres) {
    // Beyond the exact count, the solutions written are found first: the search may end
    // among them, and the count is then exact.
    if (limite) solutions.existe(*limite);
    // The same names come back in every solution: each is escaped once.
    std::unordered_map<std::string, std::string> textes;
    auto nom_json = [&](const std::string& nom) -> const std::string& {
        auto [it, nouveau] = textes.try_emplace(nom);
        if (nouveau) it->second = texte_json(nom);
        return it->second;
    };
    // The count as a plain JSON integer with all its digits, whatever its size; out of reach,
    // null and the estimate.
    sortie << "{\"nombre_solutions\": ";
    if (solutions.exacte())
        sortie << nombres::entier(solutions.size());
    else
        sortie << "null, \"estimation_nombre_solutions\": "
               << nombres::decimal(solutions.estimation().value_or(1.0));
    sortie << ", \"solutions\": [";
    std::string ligne;
    moteur::Nombre i = 0;
    for (; (!limite || i < *limite) && sortie && solutions.existe(i); ++i) {
        ligne = i == 0 ? "\n{" : ",\n{";
        bool premier = true;
        for (const auto& [nom, grp] : solutions[i]) {
            ligne += (premier ? "" : ",") + nom_json(nom) + ":{";
            premier = false;
            bool premier_niveau = true;
            for (const auto& [niveau, nombre] : grp) {
                ligne +=
                    (premier_niveau ? "" : ",") + nom_json(niveau) + ":" + nombres::entier(nombre);
                premier_niveau = false;
            }
            ligne += "}";
        }
        ligne += "}";
        sortie << ligne;
    }
    sortie << (i > 0 ? "\n" : "") << "]" << membres << "}\n";
}

}  // namespace cli

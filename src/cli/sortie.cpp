#include "cli/sortie.h"

#include <algorithm>
#include <unordered_map>

#include "moteur/calcul.h"
#include "moteur/nombres.h"
#include "moteur/types.h"

namespace cli {

namespace {

// Width on screen of a UTF-8 text: one column per character.
std::size_t largeur(const std::string& texte) {
    return static_cast<std::size_t>(std::count_if(texte.begin(), texte.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string a_gauche(const std::string& texte, std::size_t colonnes) {
    return texte + std::string(colonnes - std::min(colonnes, largeur(texte)), ' ');
}

std::string a_droite(const std::string& texte, std::size_t colonnes) {
    return std::string(colonnes - std::min(colonnes, largeur(texte)), ' ') + texte;
}

void ecrire_tableau(std::ostream& sortie, const moteur::Solution& solution,
                    const std::vector<std::string>& niveaux) {
    const std::string titre_nom = "Enseignant", titre_heures = "Heures";
    std::size_t colonne_nom = largeur(titre_nom);
    for (const auto& [nom, grp] : solution) colonne_nom = std::max(colonne_nom, largeur(nom));
    std::string ligne = "  " + a_gauche(titre_nom, colonne_nom);
    for (const auto& niveau : niveaux)
        ligne += "  " + a_droite(niveau, std::max<std::size_t>(largeur(niveau), 2));
    sortie << ligne << "  " << titre_heures << "\n";
    for (const auto& [nom, grp] : solution) {
        ligne = "  " + a_gauche(nom, colonne_nom);
        for (const auto& niveau : niveaux) {
            const std::int64_t* nombre = grp.chercher(niveau);
            ligne += "  " + a_droite(nombres::entier(nombre ? *nombre : 0),
                                     std::max<std::size_t>(largeur(niveau), 2));
        }
        sortie << ligne << "  "
               << a_droite(nombres::decimal(moteur::total_heures(grp)), largeur(titre_heures))
               << "\n";
    }
}

}  // namespace

void ecrire_texte(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                  std::uint64_t limite, const std::vector<std::string>& niveaux,
                  const ValeursCriteres& criteres) {
    const moteur::Nombre n = solutions.size();
    sortie << nombres::entier(n) << " solution(s) trouvée(s)\n";
    const std::uint64_t montrees = n < limite ? n.get_ui() : limite;
    for (std::uint64_t i = 0; i < montrees; ++i) {
        sortie << "\nSolution " << i + 1;
        if (const auto valeurs = criteres ? criteres(i) : std::nullopt)
            sortie << (valeurs->size() == 1 ? " (critère : " : " (critères : ")
                   << texte_valeurs(*valeurs) << ")";
        sortie << "\n";
        ecrire_tableau(sortie, solutions[i], niveaux);
    }
    if (montrees < n)
        sortie << "\n(" << nombres::entier(moteur::Nombre(n - montrees))
               << " autre(s) solution(s) non affichée(s) ; voir --limite)\n";
}

std::string texte_valeurs(const std::vector<std::int64_t>& valeurs) {
    std::string texte;
    for (const std::int64_t v : valeurs) texte += (texte.empty() ? "" : ", ") + nombres::entier(v);
    return texte;
}

void ecrire_json(std::ostream& sortie, const moteur::ListeSolutions& solutions,
                 std::optional<std::uint64_t> limite, const std::string& membres) {
    const moteur::Nombre n = solutions.size();
    const moteur::Nombre ecrites = limite && *limite < n ? moteur::Nombre(*limite) : n;
    // The same names come back in every solution: each is escaped once.
    std::unordered_map<std::string, std::string> textes;
    auto texte_json = [&](const std::string& nom) -> const std::string& {
        auto [it, nouveau] = textes.try_emplace(nom);
        if (nouveau)
            it->second =
                moteur::Valeur(nom).dump(-1, ' ', false, moteur::Valeur::error_handler_t::replace);
        return it->second;
    };
    // The count as a plain JSON integer with all its digits, whatever its size.
    sortie << "{\"nombre_solutions\": " << nombres::entier(n) << ", \"solutions\": [";
    std::string ligne;
    for (moteur::Nombre i = 0; i < ecrites; ++i) {
        ligne = i == 0 ? "\n{" : ",\n{";
        bool premier = true;
        for (const auto& [nom, grp] : solutions[i]) {
            ligne += (premier ? "" : ",") + texte_json(nom) + ":{";
            premier = false;
            bool premier_niveau = true;
            for (const auto& [niveau, nombre] : grp) {
                ligne += (premier_niveau ? "" : ",") + texte_json(niveau) + ":" +
                         nombres::entier(nombre);
                premier_niveau = false;
            }
            ligne += "}";
        }
        ligne += "}";
        sortie << ligne;
    }
    sortie << (ecrites > 0 ? "\n" : "") << "]" << membres << "}\n";
}

}  // namespace cli

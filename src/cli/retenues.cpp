/*
 * Reports the state of each kept distribution, as a JSON member or as lines of text. Both
 * functions write nothing for an empty list, so the caller needs no test.
 */
#include "cli/retenues.h"

#include "cli/json.h"
#include "export/mention_vue.h"
#include "moteur/nombres.h"

namespace cli {

std::string retenues_json(const std::vector<document::RetenueVerifiee>& retenues) {
    if (retenues.empty()) return "";
    std::string texte = ", \"retenues\": [";
    for (std::size_t i = 0; i < retenues.size(); ++i) {
        const auto& [retenue, etat] = retenues[i];
        texte += (i ? ",\n" : "\n") + std::string("{\"nom\": ") + texte_json(retenue.nom);
        // The presence of a rank decides validity: rank 3 gives "valide": true, "rang": 3, while
        // no rank gives false, null and the reason.
        if (etat.rang)
            texte += ", \"valide\": true, \"rang\": " + nombres::entier(*etat.rang) + "}";
        else
            texte +=
                ", \"valide\": false, \"rang\": null, \"raison\": " + texte_json(etat.raison) + "}";
    }
    return texte + "\n]";
}

void ecrire_retenues_texte(std::ostream& sortie,
                           const std::vector<document::RetenueVerifiee>& retenues,
                           const moteur::Nombre& total) {
    if (retenues.empty()) return;
    sortie << "\nRépartitions retenues :\n";
    for (const auto& [retenue, etat] : retenues)
        sortie << "  " << retenue.nom << " : " << rapports::texte_etat_retenue(etat, total) << "\n";
}

}  // namespace cli

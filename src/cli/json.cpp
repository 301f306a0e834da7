#include "cli/json.h"

#include "moteur/types.h"

namespace cli {

std::string texte_json(const std::string& texte) {
    return moteur::Valeur(texte).dump(-1, ' ', false, moteur::Valeur::error_handler_t::replace);
}

}  // namespace cli

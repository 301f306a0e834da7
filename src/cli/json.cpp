/*
 * One dump call serves both functions; its replace handler substitutes invalid UTF-8 where the
 * default would throw.
 */
#include "cli/json.h"

#include "moteur/types.h"

namespace cli {

std::string valeur_json(const moteur::Valeur& valeur) {
    // -1 keeps everything on one line; false leaves non-ASCII characters unescaped.
    return valeur.dump(-1, ' ', false, moteur::Valeur::error_handler_t::replace);
}

std::string texte_json(const std::string& texte) { return valeur_json(moteur::Valeur(texte)); }

}  // namespace cli

/*
 * Dispatches the command line: a help word prints the usage on the normal output, `resoudre` is
 * parsed and run, and a usage error prints its message and the usage on the error stream.
 */
#include "cli/commandes.h"

#include "cli/arguments.h"
#include "cli/resoudre.h"

namespace cli {

int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs) {
    if (!arguments.empty() &&
        (arguments[0] == "-h" || arguments[0] == "--help" || arguments[0] == "aide")) {
        sortie << texte_usage();
        return SUCCES;
    }
    try {
        if (arguments.empty()) throw ErreurUsage("aucune commande donnée.");
        if (arguments[0] != "resoudre")
            throw ErreurUsage("commande inconnue : \"" + arguments[0] + "\".");
        const OptionsResoudre options =
            lire_options_resoudre({arguments.begin() + 1, arguments.end()});
        // Kept inside the try so an ErreurUsage raised during the run also returns USAGE.
        return resoudre(options, sortie, erreurs);
    } catch (const ErreurUsage& e) {
        erreurs << "Erreur : " << e.what() << "\n\n" << texte_usage();
        return USAGE;
    }
}

}  // namespace cli

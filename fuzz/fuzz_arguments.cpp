// Fuzz target for the command line's argument parser: the input is the arguments that follow
// "resoudre", separated by NUL bytes. Any of them must end in options or in a usage error
// (ErreurUsage) with a French text, never a crash, a hang or a sanitizer report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(octets), taille);
    std::vector<std::string> arguments;
    for (std::size_t debut = 0; debut <= texte.size();) {
        const std::size_t fin = std::min(texte.find('\0', debut), texte.size());
        arguments.emplace_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    try {
        const cli::OptionsResoudre options = cli::lire_options_resoudre(arguments);
        // A pin that parses has a ':' inside its head and a count of groups that can exist.
        for (const auto& fixation : options.fixations)
            if (fixation.enseignant_niveau.size() < 3 || fixation.groupes < 0) std::abort();
        // Read against names that hold ':' themselves, so that a head can be cut two ways.
        const std::vector<std::string> enseignants{"A", "A:B", "Mme X"};
        const std::vector<std::string> niveaux{"B", "B:1", "6e"};
        for (const auto& lue : cli::lire_fixations(options.fixations, enseignants, niveaux))
            if (std::find(enseignants.begin(), enseignants.end(), lue.enseignant) ==
                    enseignants.end() ||
                std::find(niveaux.begin(), niveaux.end(), lue.niveau) == niveaux.end())
                std::abort();
    } catch (const cli::ErreurUsage& erreur) {
        if (std::string_view(erreur.what()).empty()) std::abort();
    }
    return 0;
}

// horalis-cli: the search from the command line.
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/commandes.h"
#include "cli/signaux.h"
#include "cli/sortie_standard.h"
#include "document/raisons_echec.h"

int main(int argc, char** argv) {
    const cli::DescripteursFermes fermes = cli::occuper_descripteurs_fermes();
    cli::installer_arret_propre();
    cli::SortieStandard sortie(STDOUT_FILENO, fermes.sortie);
    cli::SortieStandard erreurs(STDERR_FILENO, fermes.erreurs);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = cli::executer(arguments, sortie.flux(), erreurs.flux());
    // An output that did not reach its target (a full disk, a closed output) is a failure,
    // never a silent success with a cut result.
    if (const std::error_code cause = sortie.terminer()) {
        erreurs.flux() << "Impossible d'écrire la sortie : " << document::raison_echec(cause)
                       << "\n";
        code = cli::ECHEC;
    }
    erreurs.terminer();
    return code;
}

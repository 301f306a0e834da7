#pragma once

// What the tests of the command line share: a private folder per test, documents written into
// it, the delivered document, and a run's exit code and outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/dossier_temporaire.h"

namespace essais_cli {

struct Resultat {
    int code = -1;
    std::string sortie, erreurs;
};

// A run in this process: `execution(sortie, erreurs)` gives the exit code; the outputs are kept
// in memory.
template <typename Execution>
Resultat en_processus(Execution&& execution) {
    std::ostringstream sortie, erreurs;
    Resultat r;
    r.code = execution(sortie, erreurs);
    r.sortie = sortie.str();
    r.erreurs = erreurs.str();
    return r;
}

class DossierCli : public ::testing::Test {
  protected:
    // Writes a document into the test folder and gives its path.
    std::string document(const std::string& nom, const std::string& texte) const {
        const std::filesystem::path chemin = dossier_ / nom;
        std::ofstream(chemin, std::ios::binary) << texte;
        return chemin.string();
    }

    // The delivered document, copied beside the program.
    static std::string livre() {
        return (std::filesystem::path(HORALIS_CLI).parent_path() / "preferences_defaut.json")
            .string();
    }

    support::DossierTemporaire temporaire_{"cli"};
    std::filesystem::path dossier_ = temporaire_.chemin();
};

}  // namespace essais_cli

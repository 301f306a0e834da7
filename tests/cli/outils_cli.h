#pragma once

// horalis-cli run as a separate program, in a test folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/dossier_cli.h"
#include "support/fichiers.h"

using essais_cli::Resultat;

inline std::string entre_apostrophes(const std::string& texte) {
    std::string resultat = "'";
    for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

class Cli : public essais_cli::DossierCli {
  protected:
    // `environnement` goes before the command ("env -u DISPLAY "). The standard output goes to
    // a file, or where `redirection` says ("> /dev/full", ">&-"): then it is not read back.
    Resultat executer(const std::vector<std::string>& arguments,
                      const std::string& environnement = "",
                      const std::string& redirection = "") const {
        std::string commande = environnement + entre_apostrophes(HORALIS_CLI);
        for (const auto& a : arguments) commande += " " + entre_apostrophes(a);
        const auto sortie = dossier_ / "sortie.txt", erreurs = dossier_ / "erreurs.txt";
        commande +=
            redirection.empty() ? " >" + entre_apostrophes(sortie.string()) : " " + redirection;
        commande += " 2>" + entre_apostrophes(erreurs.string());
        std::filesystem::remove(sortie);
        const int statut = std::system(commande.c_str());
        Resultat r;
        r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
        r.sortie = support::lire_fichier(sortie);
        r.erreurs = support::lire_fichier(erreurs);
        return r;
    }
};

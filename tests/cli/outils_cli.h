#pragma once

// horalis-cli run in process through cli::executer, and, where the program itself matters (its
// exit code, its standard output, the PDF without a display), launched as a separate program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandes.h"
#include "cli/dossier_cli.h"
#include "moteur/departement/etat.h"
#include "support/fichiers.h"

using essais_cli::Resultat;

inline std::string entre_apostrophes(const std::string& texte) {
    std::string resultat = "'";
    for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

class Cli : public essais_cli::DossierCli {
  protected:
    // Each run starts from an empty engine, as a launch of the program does.
    void SetUp() override {
        essais_cli::DossierCli::SetUp();
        moteur::reinitialiser_etat();
    }
    void TearDown() override {
        moteur::reinitialiser_etat();
        essais_cli::DossierCli::TearDown();
    }

    // The command line run in this process, its outputs kept in memory.
    Resultat executer(const std::vector<std::string>& arguments) const {
        moteur::reinitialiser_etat();
        return essais_cli::en_processus([&](std::ostream& sortie, std::ostream& erreurs) {
            return cli::executer(arguments, sortie, erreurs);
        });
    }

    // The program launched. `environnement` goes before the command ("env -u DISPLAY "). The
    // standard output goes to a file, or where `redirection` says ("> /dev/full", ">&-"): then
    // it is not read back.
    Resultat lancer(const std::vector<std::string>& arguments,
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

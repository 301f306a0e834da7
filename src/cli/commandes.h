#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit codes of horalis-cli.
enum CodeSortie : int {
    SUCCES = 0,  // the command ran (a search that finds nothing included)
    ECHEC = 1,   // load failure, hours rule refused, unreadable input, engine error
    USAGE = 2,   // wrong command line
};

// Runs the command named by the first argument; returns the exit code.
int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs);

}  // namespace cli

// horalis-cli: the search from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commandes.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return cli::executer(arguments, std::cout, std::cerr);
}

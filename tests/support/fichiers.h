#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Whole files as bytes, for the tests: what a program wrote, or a file set up by hand.
namespace support {

// The file's bytes; empty when it cannot be read.
inline std::string lire_fichier(const std::filesystem::path& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

inline void ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary) << contenu;
}

}  // namespace support

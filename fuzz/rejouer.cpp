// Replays a fuzz target on committed inputs, with any compiler: each argument is a file or a
// folder of files. Lets ctest run the seed corpus and the regression cases on every build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* octets, std::size_t taille);

namespace {

void rejouer(const std::filesystem::path& fichier) {
    std::ifstream flux(fichier, std::ios::binary);
    const std::vector<char> contenu((std::istreambuf_iterator<char>(flux)),
                                    std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(contenu.data()), contenu.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    std::size_t nombre = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path chemin = argv[i];
        if (std::filesystem::is_directory(chemin)) {
            for (const auto& entree : std::filesystem::directory_iterator(chemin))
                if (entree.is_regular_file()) {
                    rejouer(entree.path());
                    ++nombre;
                }
        } else {
            rejouer(chemin);
            ++nombre;
        }
    }
    std::cout << nombre << " entrées rejouées\n";
    return nombre > 0 ? 0 : 1;
}

#pragma once

// What the tests of the command line share: a private folder per test, documents written into
// it, the delivered document, and a run's exit code and outputs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace essais_cli {

struct Resultat {
    int code = -1;
    std::string sortie, erreurs;
};

class DossierCli : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string modele =
            (std::filesystem::temp_directory_path() / "horalis-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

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

    std::filesystem::path dossier_;
};

}  // namespace essais_cli

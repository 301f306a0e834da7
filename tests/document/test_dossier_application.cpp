#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "document/dossier_application.h"
#include "document/preferences.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;

namespace {

const std::string LIVRE = R"({"etablissement": "Collège livré"})";

// A program's folder, an installed share folder and a user's data folder, all temporary.
class DossierApplication : public ::testing::Test {
  protected:
    void SetUp() override {
        executable = racine / "usr" / "bin";
        partage = racine / "usr" / "share" / "horalis";
        // Its parents are missing too, as on a fresh account.
        donnees = racine / "maison" / ".local" / "share" / "Horalis";
        fs::create_directories(executable);
        fs::create_directories(partage);
    }
    void ecrire(const fs::path& chemin, const std::string& texte) {
        fs::create_directories(chemin.parent_path());
        std::ofstream(chemin, std::ios::binary) << texte;
    }
    fs::path choisir() const { return document::dossier_application(executable, donnees, partage); }
    // Entries of a folder, to show that nothing else (no temporary file) was left there.
    static std::size_t nb_entrees(const fs::path& dossier) {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}));
    }

    support::DossierTemporaire temporaire{"dossier-app"};
    fs::path racine = temporaire.chemin(), executable, partage, donnees;
};

}  // namespace

TEST_F(DossierApplication, DocumentAcoteDeLExecutableGardeSonDossier) {
    ecrire(executable / "preferences_defaut.json", "{}");
    ecrire(partage / "preferences_defaut.json", LIVRE);
    EXPECT_EQ(choisir(), executable);
    EXPECT_FALSE(fs::exists(donnees));  // the build tree never touches the user's folders
}

TEST_F(DossierApplication, SansDocumentLivreGardeLeDossierDeLExecutable) {
    fs::remove_all(partage);
    EXPECT_EQ(choisir(), executable);
    EXPECT_FALSE(fs::exists(donnees));
}

TEST_F(DossierApplication, PremierDemarrageInstalleCopieLeDocumentLivre) {
    ecrire(partage / "preferences_defaut.json", LIVRE);
    ASSERT_EQ(choisir(), donnees);
    EXPECT_EQ(support::lire_fichier(donnees / "preferences_defaut.json"), LIVRE);
    EXPECT_EQ(nb_entrees(donnees), 1u);
    // The start-up search then finds the user's copy first, and a save writes back to it.
    EXPECT_EQ(document::chemins_demarrage(choisir(), "/cwd", "/home/u").front(),
              donnees / "preferences_defaut.json");

    // The user saves; the next start finds the saved work, and a newer delivered document
    // does not replace it.
    ecrire(donnees / "preferences_defaut.json", R"({"etablissement": "Mon collège"})");
    ecrire(partage / "preferences_defaut.json", R"({"etablissement": "Mise à jour"})");
    EXPECT_EQ(choisir(), donnees);
    EXPECT_EQ(support::lire_fichier(donnees / "preferences_defaut.json"),
              R"({"etablissement": "Mon collège"})");
}

TEST_F(DossierApplication, DocumentsDeLUtilisateurNiRemplacesNiMasques) {
    ecrire(partage / "preferences_defaut.json", LIVRE);
    // Even an empty or broken copy is the user's: the start-up reports it and goes on.
    ecrire(donnees / "preferences_defaut.json", "");
    EXPECT_EQ(choisir(), donnees);
    EXPECT_EQ(support::lire_fichier(donnees / "preferences_defaut.json"), "");

    // A user who keeps only a preferences.json there: the delivered document is not put in
    // front of it.
    fs::remove(donnees / "preferences_defaut.json");
    ecrire(donnees / "preferences.json", R"({"matiere": "Maths"})");
    EXPECT_EQ(choisir(), donnees);
    EXPECT_FALSE(fs::exists(donnees / "preferences_defaut.json"));
}

TEST_F(DossierApplication, EchecDeCopieReplieSurLeDocumentLivre) {
    ecrire(partage / "preferences_defaut.json", LIVRE);
    struct Cas {
        const char* nom;
        fs::path donnees;
    };
    // A data folder that cannot be created (its parent is a file), a data folder that is a
    // file, and no data folder at all.
    ecrire(racine / "fichier", "x");
    const Cas cas[] = {{"parent est un fichier", racine / "fichier" / "Horalis"},
                       {"dossier est un fichier", racine / "fichier"},
                       {"aucun dossier", fs::path()}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(document::dossier_application(executable, c.donnees, partage), partage);
        EXPECT_EQ(support::lire_fichier(racine / "fichier"), "x");
    }
    // A delivered document that cannot be read (here a folder) is not copied either.
    fs::remove(partage / "preferences_defaut.json");
    fs::create_directories(partage / "preferences_defaut.json");
    EXPECT_EQ(choisir(), partage);
    EXPECT_FALSE(fs::exists(donnees / "preferences_defaut.json"));
}

TEST_F(DossierApplication, DossierNonInscriptibleReplieSansRienLaisser) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignore les droits d'écriture";
    ecrire(partage / "preferences_defaut.json", LIVRE);
    fs::create_directories(donnees);
    fs::permissions(donnees, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(choisir(), partage);
    fs::permissions(donnees, fs::perms::owner_all);
    EXPECT_EQ(nb_entrees(donnees), 0u);
}

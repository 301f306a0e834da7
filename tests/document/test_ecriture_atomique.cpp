// The safe writer shared by the preferences document and both reports: links, permissions,
// failures that leave the earlier file as it was, and French reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "document/ecriture_atomique.h"
#include "moteur/erreur.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;

namespace {

void ecrire(const fs::path& chemin, const std::string& texte) {
    document::ecrire_atomiquement(chemin, [&](std::ostream& flux) { flux << texte; });
}

fs::perms droits(const fs::path& chemin) {
    return fs::status(chemin).permissions() & fs::perms::mask;
}

// The mode a new file gets from the process's umask.
fs::perms mode_usuel() {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return static_cast<fs::perms>(0666 & ~masque);
}

class EcritureAtomique : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "horalis-ecriture-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier = modele;
    }
    void TearDown() override {
        // Folders made unwritable by a test are opened again so that they can be removed.
        std::error_code code;
        for (const auto& entree : fs::recursive_directory_iterator(dossier, code))
            if (fs::is_directory(entree.symlink_status(code)))
                fs::permissions(entree.path(), fs::perms::owner_all, fs::perm_options::add, code);
        fs::remove_all(dossier, code);
    }
    // Names in the test folder, sorted, to show that no temporary file was left behind.
    std::vector<std::string> noms() const {
        std::vector<std::string> liste;
        for (const auto& entree : fs::directory_iterator(dossier))
            liste.push_back(entree.path().filename().string());
        std::sort(liste.begin(), liste.end());
        return liste;
    }
    fs::path dossier;
};

TEST_F(EcritureAtomique, UnLienSymboliqueResteUnLien) {
    // A relative link into another folder, an absolute one, a chain of two, and a link whose
    // target does not exist yet: each save replaces the target and keeps the link.
    fs::create_directory(dossier / "vrai");
    ecrire(dossier / "vrai" / "prefs.json", "ancien");
    fs::create_symlink(fs::path("vrai") / "prefs.json", dossier / "relatif.json");
    fs::create_symlink(dossier / "vrai" / "prefs.json", dossier / "absolu.json");
    fs::create_symlink("relatif.json", dossier / "chaine.json");
    fs::create_symlink(fs::path("vrai") / "nouveau.txt", dossier / "pendant.txt");

    for (const char* lien : {"relatif.json", "absolu.json", "chaine.json"}) {
        ecrire(dossier / lien, std::string("par ") + lien);
        EXPECT_TRUE(fs::is_symlink(dossier / lien)) << lien;
        EXPECT_EQ(support::lire_fichier(dossier / "vrai" / "prefs.json"),
                  std::string("par ") + lien);
    }
    ecrire(dossier / "pendant.txt", "créé");
    EXPECT_TRUE(fs::is_symlink(dossier / "pendant.txt"));
    EXPECT_EQ(support::lire_fichier(dossier / "vrai" / "nouveau.txt"), "créé");
    EXPECT_EQ(noms(), (std::vector<std::string>{"absolu.json", "chaine.json", "pendant.txt",
                                                "relatif.json", "vrai"}));

    // A link loop is refused without touching anything.
    fs::create_symlink("boucle_b", dossier / "boucle_a");
    fs::create_symlink("boucle_a", dossier / "boucle_b");
    try {
        ecrire(dossier / "boucle_a", "x");
        ADD_FAILURE() << "une boucle de liens doit échouer";
    } catch (const moteur::Erreur& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " +
                                             (dossier / "boucle_a").string() +
                                             " : trop de liens symboliques");
    }
    EXPECT_TRUE(fs::is_symlink(dossier / "boucle_a"));
}

TEST_F(EcritureAtomique, LesDroitsDuFichierRestent) {
    const fs::path prive = dossier / "prive.json";
    ecrire(prive, "secret");
    EXPECT_EQ(droits(prive), mode_usuel());  // a new file: the usual mode

    fs::permissions(prive, fs::perms::owner_read | fs::perms::owner_write);
    ecrire(prive, "nouveau secret");
    EXPECT_EQ(droits(prive), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(support::lire_fichier(prive), "nouveau secret");

    // Through a link, the target's permissions are the ones kept.
    fs::create_symlink("prive.json", dossier / "lien.json");
    ecrire(dossier / "lien.json", "par le lien");
    EXPECT_EQ(droits(prive), fs::perms::owner_read | fs::perms::owner_write);

    // A read-only file (0444) can be replaced as a whole and stays read-only.
    const fs::path lecture = dossier / "lecture.txt";
    ecrire(lecture, "v1");
    fs::permissions(lecture,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ecrire(lecture, "v2");
    EXPECT_EQ(support::lire_fichier(lecture), "v2");
    EXPECT_EQ(droits(lecture),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(EcritureAtomique, UnEchecLaisseLeFichierIntact) {
    const fs::path cible = dossier / "prefs.json";
    ecrire(cible, "{\"version\": \"ancien\"}");
    fs::permissions(cible, fs::perms::owner_read | fs::perms::owner_write);
    const std::string avant = support::lire_fichier(cible);
    fs::create_symlink("prefs.json", dossier / "lien.json");

    // The stream fails part-way, through the file and through its link.
    for (const char* nom : {"prefs.json", "lien.json"}) {
        EXPECT_THROW(document::ecrire_atomiquement(dossier / nom,
                                                   [](std::ostream& flux) {
                                                       flux << "{\"tronqué\": ";
                                                       flux.setstate(std::ios::badbit);
                                                   }),
                     moteur::Erreur);
        EXPECT_EQ(support::lire_fichier(cible), avant);
        EXPECT_EQ(droits(cible), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(fs::is_symlink(dossier / "lien.json"));
        EXPECT_EQ(noms(), (std::vector<std::string>{"lien.json", "prefs.json"}));
    }
}

TEST_F(EcritureAtomique, RaisonsEnFrancais) {
    struct Cas {
        std::errc cause;
        const char* raison;
    };
    const Cas cas[] = {
        {std::errc::no_such_file_or_directory, "le dossier n'existe pas"},
        {std::errc::permission_denied, "permission refusée"},
        {std::errc::operation_not_permitted, "permission refusée"},
        {std::errc::no_space_on_device, "disque plein"},
        {std::errc::read_only_file_system, "système de fichiers en lecture seule"},
        {std::errc::not_a_directory, "un élément du chemin n'est pas un dossier"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(document::raison_echec(std::make_error_code(c.cause)), c.raison);
    // The system's own error values (errno) read the same.
    EXPECT_EQ(document::raison_echec({ENOSPC, std::system_category()}), "disque plein");

    // Real failures name the path and the reason.
    const fs::path fichier = dossier / "fichier";
    ecrire(fichier, "pas un dossier");
    try {
        ecrire(fichier / "dessous.json", "x");
        ADD_FAILURE() << "un fichier pris pour un dossier doit échouer";
    } catch (const moteur::Erreur& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " +
                                             (fichier / "dessous.json").string() +
                                             " : un élément du chemin n'est pas un dossier");
    }
    if (::geteuid() != 0) {
        fs::create_directory(dossier / "ferme");
        fs::permissions(dossier / "ferme", fs::perms::owner_read | fs::perms::owner_exec);
        try {
            ecrire(dossier / "ferme" / "prefs.json", "x");
            ADD_FAILURE() << "un dossier fermé doit échouer";
        } catch (const moteur::Erreur& e) {
            EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " +
                                                 (dossier / "ferme" / "prefs.json").string() +
                                                 " : permission refusée");
        }
        try {
            ecrire(dossier / "ferme" / "sous" / "prefs.json", "x");
            ADD_FAILURE() << "un dossier qui ne peut être créé doit échouer";
        } catch (const moteur::Erreur& e) {
            EXPECT_EQ(std::string(e.what()), "Impossible de créer le dossier " +
                                                 (dossier / "ferme" / "sous").string() +
                                                 " : permission refusée");
        }
    }
}

}  // namespace

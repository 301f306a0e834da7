// The safe writer shared by the preferences document and both reports: links, permissions,
// failures that leave the earlier file as it was, and French reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <future>

#include "document/ecriture_atomique.h"
#include "document/temporaires.h"
#include "moteur/erreur.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;

namespace {

void ecrire(const fs::path& chemin, const std::string& texte) {
    document::ecrire_atomiquement(chemin, [&](std::ostream& flux) { flux << texte; });
}

// The error's text, or "" when nothing was raised.
std::string erreur_de(const std::function<void()>& action) {
    try {
        action();
    } catch (const moteur::Erreur& e) {
        return e.what();
    }
    return "";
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
    // Names in the test folder, sorted, to show that no temporary file was left behind.
    std::vector<std::string> noms() const {
        std::vector<std::string> liste;
        for (const auto& entree : fs::directory_iterator(dossier))
            liste.push_back(entree.path().filename().string());
        std::sort(liste.begin(), liste.end());
        return liste;
    }
    support::DossierTemporaire temporaire{"ecriture"};
    fs::path dossier = temporaire.chemin();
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

    // A read-only file (0444) is refused, whoever asks, and stays as it was.
    const fs::path lecture = dossier / "lecture.txt";
    ecrire(lecture, "v1");
    const fs::perms lecture_seule =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(lecture, lecture_seule);
    EXPECT_EQ(erreur_de([&] { ecrire(lecture, "v2"); }),
              "Impossible d'écrire dans " + lecture.string() + " : permission refusée");
    EXPECT_EQ(support::lire_fichier(lecture), "v1");
    EXPECT_EQ(droits(lecture), lecture_seule);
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

// The writer's rule, case by case: what it does with each kind of target.
TEST(DecisionEcriture, TableDesCibles) {
    using document::Ecriture, document::NatureCible;
    struct Cas {
        const char* quoi;
        document::EtatCible cible;
        Ecriture ecriture;
        const char* raison;
    } cas[] = {
        {"nouveau fichier", {NatureCible::absente, 0, 0, false, 1}, Ecriture::creation, ""},
        {"nouveau fichier, dossier fermé",
         {NatureCible::absente, 0, EACCES, false, 1},
         Ecriture::refus,
         "permission refusée"},
        {"fichier ordinaire", {NatureCible::fichier, 0, 0, false, 1}, Ecriture::remplacement, ""},
        {"fichier en lecture seule (0444)",
         {NatureCible::fichier, 0, 0, true, 1},
         Ecriture::refus,
         "permission refusée"},
        {"fichier d'un autre, non inscriptible",
         {NatureCible::fichier, EACCES, 0, false, 1},
         Ecriture::refus,
         "permission refusée"},
        {"fichier d'un système en lecture seule",
         {NatureCible::fichier, EROFS, EROFS, false, 1},
         Ecriture::refus,
         "système de fichiers en lecture seule"},
        {"fichier en cours d'exécution",
         {NatureCible::fichier, ETXTBSY, 0, false, 1},
         Ecriture::refus,
         "fichier en cours d'exécution"},
        {"fichier dans un dossier fermé",
         {NatureCible::fichier, 0, EACCES, false, 1},
         Ecriture::refus,
         "permission refusée"},
        {"fichier à deux liens physiques",
         {NatureCible::fichier, 0, 0, false, 2},
         Ecriture::sur_place,
         ""},
        {"fichier à deux liens, dossier fermé",
         {NatureCible::fichier, 0, EACCES, false, 2},
         Ecriture::sur_place,
         ""},
        {"fichier à deux liens en lecture seule",
         {NatureCible::fichier, 0, 0, true, 2},
         Ecriture::refus,
         "permission refusée"},
        {"dossier", {NatureCible::dossier, 0, 0, false, 2}, Ecriture::refus, "c'est un dossier"},
        {"tube nommé", {NatureCible::tube, 0, 0, false, 1}, Ecriture::directe, ""},
        {"périphérique de caractères (/dev/null)",
         {NatureCible::caracteres, 0, 0, false, 1},
         Ecriture::directe,
         ""},
        {"périphérique en lecture seule",
         {NatureCible::caracteres, 0, 0, true, 1},
         Ecriture::refus,
         "permission refusée"},
        {"périphérique de stockage",
         {NatureCible::blocs, 0, 0, false, 1},
         Ecriture::refus,
         "c'est un périphérique de stockage, pas un fichier"},
        {"socket",
         {NatureCible::socket, 0, 0, false, 1},
         Ecriture::refus,
         "c'est une socket, pas un fichier"},
        {"autre", {NatureCible::autre, 0, 0, false, 1}, Ecriture::refus, "ce n'est pas un fichier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const document::Decision decision = document::decider_ecriture(c.cible);
        EXPECT_EQ(decision.ecriture, c.ecriture);
        EXPECT_EQ(decision.raison, c.raison);
    }
}

// Each kind of target, for real: never replaced when it is not a file, written in place when
// hard links share it, refused with a French reason otherwise.
TEST_F(EcritureAtomique, ChaqueGenreDeCible) {
    // A device: written into, never replaced.
    ecrire("/dev/null", "rien");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(erreur_de([] { ecrire("/dev/full", "trop"); }),
              "Impossible d'écrire dans /dev/full : disque plein");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A pipe: its reader receives the content; without a reader it is refused at once.
    const fs::path tube = dossier / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    EXPECT_EQ(erreur_de([&] { ecrire(tube, "personne"); }),
              "Impossible d'écrire dans " + tube.string() +
                  " : aucun programme ne lit ce tube, ou périphérique absent");
    auto lecteur = std::async(std::launch::async, [&] { return support::lire_fichier(tube); });
    // The reader may not have opened the pipe yet: a few tries.
    std::string erreur = "pas encore essayé";
    for (int essai = 0; essai < 200 && !erreur.empty(); ++essai) {
        erreur = erreur_de([&] { ecrire(tube, "reçu par le lecteur"); });
        if (!erreur.empty()) ::usleep(10'000);
    }
    EXPECT_EQ(erreur, "");
    EXPECT_EQ(lecteur.get(), "reçu par le lecteur");
    EXPECT_TRUE(fs::is_fifo(tube));

    // A socket.
    const fs::path prise = dossier / "prise";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, prise.c_str(), sizeof(adresse.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    EXPECT_EQ(erreur_de([&] { ecrire(prise, "x"); }),
              "Impossible d'écrire dans " + prise.string() + " : c'est une socket, pas un fichier");
    EXPECT_TRUE(fs::is_socket(prise));
    ::close(fd);

    // A block device (only root may make one).
    const fs::path disque = dossier / "disque";
    if (::mknod(disque.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) {
        EXPECT_EQ(erreur_de([&] { ecrire(disque, "x"); }),
                  "Impossible d'écrire dans " + disque.string() +
                      " : c'est un périphérique de stockage, pas un fichier");
        EXPECT_TRUE(fs::is_block_file(disque));
    }

    // A folder.
    fs::create_directory(dossier / "sous");
    EXPECT_EQ(erreur_de([&] { ecrire(dossier / "sous", "x"); }),
              "Impossible d'écrire dans " + (dossier / "sous").string() + " : c'est un dossier");

    // Hard links: written in place, every name sees the new content, the links stay one file.
    const fs::path premier = dossier / "premier.json", second = dossier / "second.json";
    ecrire(premier, "contenu ancien, plus long que le nouveau");
    fs::create_hard_link(premier, second);
    ecrire(second, "nouveau");
    EXPECT_EQ(support::lire_fichier(premier), "nouveau");
    EXPECT_EQ(fs::hard_link_count(premier), 2u);
    EXPECT_TRUE(fs::equivalent(premier, second));
    ecrire(premier, std::string(100'000, 'x'));  // longer than before
    EXPECT_EQ(support::lire_fichier(second), std::string(100'000, 'x'));

    // The longest name the file system takes.
    const fs::path long_nom = dossier / (std::string(250, 'n') + ".json");
    ecrire(long_nom, "long");
    EXPECT_EQ(support::lire_fichier(long_nom), "long");
    ecrire(long_nom, "remplacé");
    EXPECT_EQ(support::lire_fichier(long_nom), "remplacé");
}

TEST_F(EcritureAtomique, TemporairesAbandonnes) {
    const fs::path cible = dossier / "prefs.json";
    // What a killed write leaves: its own temporary names, one old and one recent, and an old
    // one that belongs to another target.
    const auto laisser = [](const fs::path& temporaire, std::time_t age) {
        support::ecrire_fichier(temporaire, "abandonné");
        const timespec dates[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ::utimensat(AT_FDCWD, temporaire.c_str(), dates, 0);
    };
    const fs::path ancien = document::nom_temporaire(cible);
    const fs::path recent = document::nom_temporaire(cible);
    const fs::path autre = document::nom_temporaire(dossier / "autre.json");
    EXPECT_EQ(ancien.filename().string().rfind(".hx", 0), 0u);
    EXPECT_LE(ancien.filename().string().size(), 13u);
    laisser(ancien, 2 * 3600);
    laisser(recent, 60);
    laisser(autre, 2 * 3600);

    ecrire(cible, "écrit");
    EXPECT_FALSE(fs::exists(ancien));
    EXPECT_TRUE(fs::exists(recent));  // perhaps a write under way
    EXPECT_TRUE(fs::exists(autre));
    EXPECT_EQ(support::lire_fichier(cible), "écrit");

    // A stopped program's handler removes the temporary files being written.
    {
        const fs::path en_cours = document::nom_temporaire(cible);
        const document::InscriptionTemporaire inscription(en_cours);
        support::ecrire_fichier(en_cours, "interrompu");
        document::effacer_temporaires_inscrits();
        EXPECT_FALSE(fs::exists(en_cours));
    }
}

// An ordinary user cannot replace a read-only file in a folder of their own, and the file
// stays byte for byte. Run as root, the check runs in a child that becomes "nobody".
TEST_F(EcritureAtomique, UnUtilisateurOrdinaireNeRemplacePasUnFichierEnLectureSeule) {
    const fs::path sien = dossier / "sien";
    fs::create_directory(sien);
    const fs::path fichier = sien / "prefs.json";
    support::ecrire_fichier(fichier, "original");
    const uid_t personne = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(sien.c_str(), personne, personne), 0);
        ASSERT_EQ(::chown(fichier.c_str(), personne, personne), 0);
        fs::permissions(dossier, fs::perms::others_exec, fs::perm_options::add);
    }
    ASSERT_EQ(::chmod(fichier.c_str(), 0444), 0);
    const std::string attendu =
        "Impossible d'écrire dans " + fichier.string() + " : permission refusée";
    if (::geteuid() == 0) {
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            const bool ordinaire = ::setgid(personne) == 0 && ::setuid(personne) == 0;
            ::_exit(ordinaire && erreur_de([&] { ecrire(fichier, "remplacé"); }) == attendu ? 0
                                                                                            : 1);
        }
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    } else {
        EXPECT_EQ(erreur_de([&] { ecrire(fichier, "remplacé"); }), attendu);
    }
    EXPECT_EQ(support::lire_fichier(fichier), "original");
    EXPECT_EQ(droits(fichier),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Rewriting another user's file (as root) keeps its owner, its group and its mode.
TEST_F(EcritureAtomique, LeProprietaireEtLeGroupeRestent) {
    if (::geteuid() != 0) GTEST_SKIP() << "seul l'administrateur écrit le fichier d'un autre";
    const fs::path fichier = dossier / "prefs.json";
    ecrire(fichier, "v1");
    ASSERT_EQ(::chown(fichier.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(fichier.c_str(), 0640), 0);
    ecrire(fichier, "v2");
    struct stat etat {};
    ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_uid, 65534u);
    EXPECT_EQ(etat.st_gid, 65534u);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    EXPECT_EQ(support::lire_fichier(fichier), "v2");
}

// Outputs are checked before any is written: the same refusals, nothing touched.
TEST_F(EcritureAtomique, VerificationSansEcriture) {
    const fs::path lecture = dossier / "lecture.txt";
    ecrire(lecture, "v1");
    fs::permissions(lecture, fs::perms::owner_read);
    EXPECT_EQ(erreur_de([&] { document::verifier_ecriture(lecture); }),
              "Impossible d'écrire dans " + lecture.string() + " : permission refusée");
    EXPECT_EQ(erreur_de([] { document::verifier_ecriture("/dev/null"); }), "");
    EXPECT_EQ(erreur_de([&] { document::verifier_ecriture(dossier / "a" / "b" / "nouveau.txt"); }),
              "");
    EXPECT_FALSE(fs::exists(dossier / "a"));
    EXPECT_EQ(erreur_de([&] { document::verifier_ecriture(lecture / "dessous.txt"); }),
              "Impossible d'écrire dans " + (lecture / "dessous.txt").string() +
                  " : un élément du chemin n'est pas un dossier");
    EXPECT_EQ(support::lire_fichier(lecture), "v1");
}

}  // namespace

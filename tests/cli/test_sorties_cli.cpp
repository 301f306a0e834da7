// What horalis-cli writes reaches its target or fails loudly: standard output on a full disk
// or closed, output files checked before any is written, names escaped on a terminal, and the
// temporary files of a write removed when the program is stopped.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/signaux.h"
#include "cli/terminal.h"
#include "document/temporaires.h"
#include "outils_cli.h"
#include "support/departements.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;

namespace {

// Runs horalis-cli with its standard output and error on a terminal (a pseudo-terminal in raw
// mode, so that line ends stay as written) and returns what the terminal received.
std::string sur_un_terminal(const std::vector<std::string>& arguments) {
    int maitre = -1, esclave = -1;
    termios brut{};
    cfmakeraw(&brut);
    if (::openpty(&maitre, &esclave, nullptr, &brut, nullptr) != 0) return "pas de terminal";
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::dup2(esclave, STDOUT_FILENO);
        ::dup2(esclave, STDERR_FILENO);
        ::close(maitre);
        ::close(esclave);
        std::vector<char*> argv{const_cast<char*>(HORALIS_CLI)};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(HORALIS_CLI, argv.data());
        ::_exit(127);
    }
    ::close(esclave);
    std::string recu;
    char tampon[4096];
    ssize_t lus = 0;
    // The read fails (EIO) once the program has closed its end.
    while ((lus = ::read(maitre, tampon, sizeof tampon)) > 0)
        recu.append(tampon, static_cast<std::size_t>(lus));
    ::close(maitre);
    ::waitpid(enfant, nullptr, 0);
    return recu;
}

// Names with an escape sequence that sets the terminal's title, a carriage return that hides
// the start of a line, and a C1 control (CSI).
const char* const DOCUMENT_HOSTILE = R"({"niveaux": [
    {"nom": "6e\u001b]0;titre\u0007", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3},
    {"nom": "5e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 3}],
  "enseignants_liste": ["A\rcaché", "B\u009b31m"],
  "enseignants": {"A\rcaché": {"hp": "18", "hsa": "0"}, "B\u009b31m": {"hp": "18", "hsa": "0"}}})";

}  // namespace

// Standard output that does not take what is written: exit 1 and a French message, never a
// silent success with a cut result.
TEST_F(Cli, SortieStandardQuiEchoue) {
    const std::string disque_plein = "Impossible d'écrire la sortie : disque plein\n";
    const struct Cas {
        const char* quoi;
        std::vector<std::string> arguments;
        const char* redirection;
        std::string erreurs;
    } cas[] = {
        {"texte, disque plein", {"resoudre", livre()}, "> /dev/full", disque_plein},
        {"JSON, disque plein", {"resoudre", livre(), "--json"}, "> /dev/full", disque_plein},
        {"aide, disque plein", {"--help"}, "> /dev/full", disque_plein},
        {"sortie fermée",
         {"resoudre", livre()},
         ">&-",
         "Impossible d'écrire la sortie : flux fermé\n"},
        {"JSON, sortie fermée",
         {"resoudre", livre(), "--json", "--limite", "3"},
         ">&-",
         "Impossible d'écrire la sortie : flux fermé\n"},
    };
    for (const auto& c : cas) {
        const auto r = lancer(c.arguments, "", c.redirection);
        EXPECT_EQ(r.code, 1) << c.quoi;
        EXPECT_EQ(r.erreurs, c.erreurs) << c.quoi;
    }
    // Standard error closed while standard output works: the result is what counts.
    const auto r = lancer({"resoudre", livre(), "--limite", "0"}, "", "2>&- >/dev/null");
    EXPECT_EQ(r.code, 0);
}

// Every output file is checked before the search, and before any is written: a refusal
// leaves every file as it was.
TEST_F(Cli, FichiersDeSortieVerifiesAvantToutEcrit) {
    const auto doc = document("ab.json", departements::A_ET_B);
    const std::string avant = support::lire_fichier(doc);
    const fs::path texte = dossier_ / "t.txt", csv = dossier_ / "c.csv", pdf = dossier_ / "p.pdf";
    const fs::path lecture = dossier_ / "lecture.txt";
    support::ecrire_fichier(lecture, "ancien");
    fs::permissions(lecture,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dossier_ / "dossier");
    const struct Cas {
        std::vector<std::string> options;
        std::string message;
    } cas[] = {
        {{"--texte", texte.string(), "--pdf", pdf.string(), "--limite", "0"},
         "aucune solution à imprimer (--limite 0)"},
        {{"--texte", texte.string(), "--csv", (dossier_ / "." / "t.txt").string()},
         "--texte et --csv désignent le même fichier : " + (dossier_ / "." / "t.txt").string()},
        {{"--texte", texte.string(), "--csv", doc},
         "--csv désigne le fichier de préférences lui-même : " + doc},
        {{"--texte", texte.string(), "--csv", lecture.string()},
         "Impossible d'écrire dans " + lecture.string() + " : permission refusée"},
        {{"--csv", csv.string(), "--pdf", (dossier_ / "dossier").string()},
         "Impossible d'écrire dans " + (dossier_ / "dossier").string() + " : c'est un dossier"},
    };
    for (const auto& c : cas) {
        std::vector<std::string> arguments{"resoudre", doc};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto r = executer(arguments);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.erreurs, "Erreur lors de l'export : " + c.message + "\n");
        EXPECT_FALSE(fs::exists(texte)) << c.message;
        EXPECT_FALSE(fs::exists(csv)) << c.message;
        EXPECT_FALSE(fs::exists(pdf)) << c.message;
        EXPECT_EQ(support::lire_fichier(doc), avant);
        EXPECT_EQ(support::lire_fichier(lecture), "ancien");
    }
    // A device is written into, never replaced, and several outputs may share it.
    const auto r = executer({"resoudre", doc, "--texte", "/dev/null", "--csv", "/dev/null"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Cli, FichierAbsentOuNegatif) {
    const auto absent = executer({"resoudre", (dossier_ / "absent.json").string()});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.erreurs, "Erreur lors du chargement : Impossible de lire le fichier " +
                                  (dossier_ / "absent.json").string() +
                                  " : le fichier n'existe pas\n");
    // Hours that fit the rule but are negative are refused at the search.
    const auto negatif = executer({"resoudre", document("n.json", R"({"niveaux": [
        {"nom": "6e", "heures": -4.5, "groupes": 0, "max_par_enseignant": 3},
        {"nom": "5e", "heures": 4.5, "groupes": 8, "max_par_enseignant": 4}],
      "enseignants_liste": ["A", "B"],
      "enseignants": {"A": {"hp": "18", "hsa": "0"}, "B": {"hp": "18", "hsa": "0"}}})")});
    EXPECT_EQ(negatif.code, 1);
    EXPECT_EQ(negatif.erreurs,
              "Erreur lors de la recherche : 'heures' du niveau '6e' ne peut pas être négatif : "
              "-4.5\n");
    const auto apres = executer({"resoudre", document("x.json", "{} {}")});
    EXPECT_EQ(apres.code, 1);
    EXPECT_EQ(apres.erreurs,
              "Erreur lors du chargement : JSON invalide (ligne 1, colonne 4) : contenu inattendu "
              "après la fin du document\n");
}

// On a terminal, the names of a shared document cannot drive it; in files they stay as typed.
TEST_F(Cli, NomsEchappesSurUnTerminal) {
    const auto doc = document("hostile.json", DOCUMENT_HOSTILE);
    const std::string terminal = sur_un_terminal({"resoudre", doc, "--limite", "1"});
    EXPECT_EQ(terminal.find('\x1b'), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find('\r'), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("\xc2\x9b"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("6e\\u001b]0;titre\\u0007"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("  A\\u000dcaché  "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("  B\\u009b31m  "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("3 solution(s) trouvée(s)\n"), std::string::npos) << terminal;

    // An error that names the document's text is escaped too.
    const auto double_nom = document("double.json", R"({"niveaux": [],
      "enseignants_liste": ["X\u001b[2J", "X\u001b[2J"], "enseignants": {}})");
    EXPECT_NE(sur_un_terminal({"resoudre", double_nom}).find("'X\\u001b[2J' figure deux fois"),
              std::string::npos);

    // Redirected to a file, the output holds the names as typed.
    const auto fichier = executer({"resoudre", doc, "--limite", "1"});
    EXPECT_NE(fichier.sortie.find("A\rcaché"), std::string::npos);
}

TEST(Terminal, CaracteresDeControleVisibles) {
    const std::pair<std::string, std::string> cas[] = {
        {"\x1b[31mrouge", "\\u001b[31mrouge"},
        {"a\rb", "a\\u000db"},
        {"tab\tnul", "tab\\u0009nul"},
        {std::string("nul\0!", 5), "nul\\u0000!"},
        {"suppr\x7f", "suppr\\u007f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009b31m"},
        {"ligne\nsuivante\n", "ligne\nsuivante\n"},
        {"Élodie, café, espace\xc2\xa0insécable, 😀", "Élodie, café, espace\xc2\xa0insécable, 😀"},
        {"fin coupée \xc2", "fin coupée \xc2"},
    };
    for (const auto& [texte, attendu] : cas) EXPECT_EQ(cli::pour_terminal(texte), attendu);

    // Through the stream filter, a character cut between two writes is still recognised.
    std::ostringstream cible;
    {
        cli::FiltreTerminal filtre(*cible.rdbuf());
        std::ostream flux(&filtre);
        flux << "B\xc2";
        flux.flush();
        flux << "\x9b"
                "31m\x1b!"
             << '\r';
    }
    EXPECT_EQ(cible.str(), "B\\u009b31m\\u001b!\\u000d");
}

// Stopped by a signal in the middle of a write, the program removes its temporary file and
// stops as the signal asks.
TEST(Signaux, ArretRetireLesTemporaires) {
    const support::DossierTemporaire dossier("signaux");
    const fs::path temporaire = document::nom_temporaire(dossier.chemin() / "rapport.txt");
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        cli::installer_arret_propre();
        const document::InscriptionTemporaire inscription(temporaire);
        support::ecrire_fichier(temporaire, "à moitié écrit");
        std::raise(SIGTERM);
        ::_exit(0);  // never reached
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGTERM);
    EXPECT_FALSE(fs::exists(temporaire));
}

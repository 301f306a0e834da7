/*
 * Checks how the text and CSV reports reach a stream or a file, above all when something goes
 * wrong. The four writers (text and CSV, each from a plain list or from a view) are wrapped in one
 * common shape, so the tests loop over them and demand the same behaviour. The wrappers share a
 * fixed clock, which makes contents and default names predictable. The fixture reloads the global
 * engine state and gives each test its own temporary folder, whose listing shows what a writer
 * left there. Failures are provoked in the engine state, in the target path, in the folder's
 * permissions and in the stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "departement.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"
#include "moteur/vue/vue_solutions.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;
using moteur::ListeSolutions;

namespace {

// Root ignores permission bits, so a read-only folder stops only other users.
bool sans_droits_speciaux() {
#ifdef _WIN32
    // The false answer makes the read-only folder test skip itself on Windows.
    return false;
#else
    // The effective user is the one whose rights are checked when files are opened, hence geteuid
    // rather than the real user id.
    return geteuid() != 0;
#endif
}

// Accepts `limite` bytes, then fails like a full disk.
class TamponLimite : public std::streambuf {
  public:
    explicit TamponLimite(std::streamsize limite) : reste_(limite) {}
    // Holds the bytes accepted before the failure, so that a test can tell how far the writer got.
    std::string recu;

  protected:
    // The class sets up no put area, so each single character written lands here. An end-of-file
    // argument is only a request to flush and must succeed; returning eof for a real character is
    // what tells the stream that the write failed.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (reste_ == 0) return traits_type::eof();
        --reste_;
        recu += traits_type::to_char_type(c);
        return c;
    }
    // Takes as much of a block as still fits and returns that count. A count below `n` is how a
    // stream learns of a partial write: with 30 bytes left and a block of 80, 30 are kept and the
    // stream goes into an error state.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::streamsize acceptes = std::min(n, reste_);
        recu.append(s, static_cast<std::size_t>(acceptes));
        reste_ -= acceptes;
        return acceptes;
    }

  private:
    std::streamsize reste_;
};

// One report kind, reached through its stream and its file versions.
struct Ecrivain {
    const char* nom;
    // Writes with an empty subject, so a file must also be written with an empty subject to have
    // the same content.
    std::function<void(std::ostream&, const ListeSolutions&)> flux;
    // Takes the solutions, an optional path (none means the default name in the current folder)
    // and the subject, and returns the path written.
    std::function<fs::path(const ListeSolutions&, std::optional<fs::path>, const std::string&)>
        fichier;
};

const moteur::NiveauxSouhaites SOUHAITS;
const moteur::NbNiveauxMax NB_MAX;

// The order of the entries matters: the default-name test picks them by index, 0 and 1 for the
// plain text and CSV, 2 and 3 for their view versions. The lambdas capture the clock and the
// constraints by value because they outlive this function's local variables.
std::vector<Ecrivain> ecrivains() {
    const auto horloge = rapports::horloge_fixe(essais::moment_fixe());
    const auto contraintes = essais::contraintes_petit_departement();
    return {
        {"texte",
         [=](std::ostream& f, const ListeSolutions& s) {
             rapports::ecrire_texte(f, s, contraintes, SOUHAITS, NB_MAX, "", "", horloge);
         },
         [=](const ListeSolutions& s, std::optional<fs::path> chemin, const std::string& matiere) {
             return rapports::sauvegarder_texte(s, contraintes, SOUHAITS, NB_MAX, chemin, "",
                                                matiere, horloge);
         }},
        {"csv",
         [=](std::ostream& f, const ListeSolutions& s) {
             rapports::ecrire_csv(f, s, contraintes, SOUHAITS, NB_MAX, "", "", horloge);
         },
         [=](const ListeSolutions& s, std::optional<fs::path> chemin, const std::string& matiere) {
             return rapports::sauvegarder_csv(s, contraintes, SOUHAITS, NB_MAX, chemin, "", matiere,
                                              horloge);
         }},
        // A view without pin or sort writes the same reports, to the same default names.
        {"texte de la vue",
         [=](std::ostream& f, const ListeSolutions& s) {
             rapports::ecrire_texte_vue(f, moteur::VueSolutions(s), contraintes, SOUHAITS, NB_MAX,
                                        "", "", horloge);
         },
         [=](const ListeSolutions& s, std::optional<fs::path> chemin, const std::string& matiere) {
             return rapports::sauvegarder_texte_vue(moteur::VueSolutions(s), contraintes, SOUHAITS,
                                                    NB_MAX, chemin, "", matiere, horloge);
         }},
        {"csv de la vue",
         [=](std::ostream& f, const ListeSolutions& s) {
             rapports::ecrire_csv_vue(f, moteur::VueSolutions(s), contraintes, SOUHAITS, NB_MAX, "",
                                      "", horloge);
         },
         [=](const ListeSolutions& s, std::optional<fs::path> chemin, const std::string& matiere) {
             return rapports::sauvegarder_csv_vue(moteur::VueSolutions(s), contraintes, SOUHAITS,
                                                  NB_MAX, chemin, "", matiere, horloge);
         }},
    };
}

// Loads the small department before each test and resets the engine state afterwards, since the
// writers read that global state and some tests damage it on purpose.
class Ecriture : public ::testing::Test {
  protected:
    void SetUp() override {
        moteur::reinitialiser_etat();
        essais::charger_petit_departement();
    }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // The files of the test folder, to see that no temporary file is left behind.
    std::vector<std::string> fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : fs::directory_iterator(dossier_))
            noms.push_back(entree.path().filename().string());
        // A directory iterator gives its entries in no specified order, so they are sorted before
        // being compared with a fixed list. Subfolders are listed too, but not their contents.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    const ListeSolutions solutions_ = ListeSolutions::depuis(essais::solutions_petit_departement());
    support::DossierTemporaire temporaire_{"rapports"};
    // Must stay declared after `temporaire_`: members are initialised in declaration order and
    // this one reads the other.
    fs::path dossier_ = temporaire_.chemin();
};

// A value of the wrong kind somewhere in the engine state, and the error it gives.
struct CasErrone {
    const char* description;
    // Damages one value of a department that has just been loaded; running it on an empty state
    // would index missing levels and teachers.
    std::function<void()> abimer;
    // Compared with the whole text of the error, not just a part of it.
    std::string message;
};

// The lambdas refer to the state object obtained here and look up their level or teacher only when
// called. The caller can therefore build the list once, then reset and reload the state before
// each case.
std::vector<CasErrone> cas_errones() {
    auto& etat = moteur::etat();
    return {
        {"heures en texte", [&] { etat.niveaux_data[1].objet["heures"] = "4h"; },
         "'heures' du niveau '5e' n'est pas un nombre"},
        {"groupes absent", [&] { etat.niveaux_data[0].objet.erase("groupes"); }, "'groupes'"},
        {"max décimal", [&] { etat.niveaux_data[2].objet["max_par_enseignant"] = 2.5; },
         "'max_par_enseignant' du niveau '4e' n'est pas un nombre entier"},
        {"blocs en texte", [&] { etat.data.at("Durand")->contrainte_repartition = "8"; },
         "'contrainte_repartition' de l'enseignant 'Durand' doit être une paire d'heures (deux "
         "nombres) : \"8\""},
        // Found only in the solution blocks, late in the report.
        {"heures du calcul", [&] { etat.horaire_volume["3e"] = "x"; },
         "'heures' du niveau '3e' n'est pas un nombre"},
        {"groupes attendus", [&] { etat.effectifs["3e"] = 2.5; },
         "'groupes' du niveau '3e' n'est pas un nombre entier"},
    };
}

}  // namespace

TEST_F(Ecriture, FichierEgalAuFluxEtRemplace) {
    for (const auto& e : ecrivains()) {
        std::ostringstream attendu;
        e.flux(attendu, solutions_);
        // Two folder levels that do not exist yet, and a name of its own for each writer, so that
        // one writer's file cannot pass for another's.
        const fs::path cible = dossier_ / "sous" / "dossier" / (std::string("r.") + e.nom);
        EXPECT_EQ(e.fichier(solutions_, cible, ""), cible);  // missing folders are created
        EXPECT_EQ(support::lire_fichier(cible), attendu.str()) << e.nom;

        // The old content is there to be replaced as a whole: any leftover of it would still
        // contain "ancien", which is looked for below.
        support::ecrire_fichier(cible, "ancien contenu beaucoup plus long que rien");
        e.fichier(ListeSolutions{}, cible, "");
        EXPECT_NE(support::lire_fichier(cible).find("AUCUNE SOLUTION TROUVÉE"), std::string::npos)
            << e.nom;
        EXPECT_EQ(support::lire_fichier(cible).find("ancien"), std::string::npos) << e.nom;
    }
}

TEST_F(Ecriture, SansCheminDansLeDossierCourantSousLeNomParDefaut) {
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the expectations are checked.
    const fs::path avant = fs::current_path();
    fs::current_path(dossier_);
    const auto e = ecrivains();
    const fs::path texte = e[0].fichier(solutions_, std::nullopt, "Physique/Chimie");
    const fs::path csv = e[1].fichier(solutions_, std::nullopt, "");
    const fs::path texte_vue = e[2].fichier(solutions_, std::nullopt, "Physique/Chimie");
    const fs::path csv_vue = e[3].fichier(solutions_, std::nullopt, "");
    fs::current_path(avant);

    // The returned path is relative, just the file name. The slash of the subject is dropped,
    // otherwise it would name a subfolder.
    EXPECT_EQ(texte, "PhysiqueChimie_20240305-0807.txt");
    EXPECT_EQ(csv, "repartition_20240305-0807.csv");
    EXPECT_EQ(texte_vue, texte);
    EXPECT_EQ(csv_vue, csv);
    // Four writes leave two files: under the fixed clock the view writers choose the same names as
    // the plain ones and replace their files.
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"PhysiqueChimie_20240305-0807.txt",
                                                    "repartition_20240305-0807.csv"}));
    // The date inside the report comes from the same clock as the name, but goes down to the
    // second (08:07:09) where the name stops at the minute (0807).
    EXPECT_NE(support::lire_fichier(dossier_ / texte).find("\nDate : 05/03/2024 08:07:09\n"),
              std::string::npos);
}

TEST_F(Ecriture, ValeurErroneeRienNEstEcritEtLAncienFichierReste) {
    for (const auto& cas : cas_errones()) {
        // Starts each case from an undamaged department; otherwise the previous case's error could
        // be the one reported.
        moteur::reinitialiser_etat();
        essais::charger_petit_departement();
        cas.abimer();
        for (const auto& e : ecrivains()) {
            SCOPED_TRACE(std::string(cas.description) + ", " + e.nom);
            std::ostringstream flux;
            try {
                e.flux(flux, solutions_);
                ADD_FAILURE() << "aucune erreur";
            } catch (const moteur::Erreur& erreur) {
                EXPECT_EQ(erreur.what(), cas.message);
            }
            // Nothing may reach the stream, even for the errors met only in the solution blocks. A
            // writer that sent its heading before reading every value would fail here.
            EXPECT_EQ(flux.str(), "");

            const fs::path cible = dossier_ / "rapport";
            support::ecrire_fichier(cible, "rapport précédent");
            EXPECT_THROW(e.fichier(solutions_, cible, ""), moteur::Erreur);
            EXPECT_EQ(support::lire_fichier(cible), "rapport précédent");
            // The report fails before the writer creates a missing folder.
            EXPECT_THROW(e.fichier(solutions_, dossier_ / "nouveau" / "rapport", ""),
                         moteur::Erreur);
            // Shows both that no temporary file stays behind and that the folder "nouveau" was not
            // created.
            EXPECT_EQ(fichiers(), std::vector<std::string>{"rapport"});
        }
    }
}

TEST_F(Ecriture, DossierImpossibleLeveLErreur) {
    support::ecrire_fichier(dossier_ / "fichier", "pas un dossier");
    // The folder made inside the loop already exists from the second writer on; create_directory
    // then reports no error and leaves it as it is.
    for (const auto& e : ecrivains()) {
        // The parent of the path is a regular file.
        EXPECT_THROW(e.fichier(solutions_, dossier_ / "fichier" / "rapport", ""), moteur::Erreur);
        // The path is a folder.
        fs::create_directory(dossier_ / "un_dossier");
        EXPECT_THROW(e.fichier(solutions_, dossier_ / "un_dossier", ""), moteur::Erreur);
    }
    EXPECT_EQ(support::lire_fichier(dossier_ / "fichier"), "pas un dossier");
    // Neither failure may leave a temporary file beside the targets.
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"fichier", "un_dossier"}));
}

TEST_F(Ecriture, DossierEnLectureSeule) {
    if (!sans_droits_speciaux()) GTEST_SKIP() << "root ignore les droits d'écriture";
    const fs::path cible = dossier_ / "rapport";
    // The earlier report has to be written while the folder still accepts new files.
    support::ecrire_fichier(cible, "rapport précédent");
    // On POSIX systems a folder's write permission governs creating and renaming its entries, not
    // rewriting a file already in it. The error expected below thus requires a writer that does
    // not simply reopen the old report in place.
    fs::permissions(dossier_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    for (const auto& e : ecrivains())
        EXPECT_THROW(e.fichier(solutions_, cible, ""), moteur::Erreur) << e.nom;
    EXPECT_EQ(support::lire_fichier(cible), "rapport précédent");
}

TEST_F(Ecriture, FluxQuiEchoueEnCours) {
    for (const auto& e : ecrivains()) {
        TamponLimite tampon(100);
        // The stream keeps its default exception mask, so the buffer's failure only changes the
        // stream's state. The exception expected below has to come from the writer checking that
        // state.
        std::ostream flux(&tampon);
        EXPECT_THROW(e.flux(flux, solutions_), moteur::Erreur) << e.nom;
        // Exactly the limit: the report is longer than 100 bytes, and those that fit were
        // delivered before the error.
        EXPECT_EQ(tampon.recu.size(), 100u);
    }
}

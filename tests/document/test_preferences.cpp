/*
 * Checks the preferences document from text to value and back, then its storage on disk. The
 * parsing and formatting tests work on strings in memory, apart from the golden file, and pin the
 * exact bytes written and the exact French error with its line and column. The tests built on the
 * fixture go through a temporary folder and compare file contents before and after a save,
 * including saves that fail part-way. The last two fix the order of the start-up paths and the
 * content of the default document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "document/ecriture_atomique.h"
#include "document/preferences.h"
#include "moteur/erreur.h"
#include "support/dossier_temporaire.h"
#include "support/fichiers.h"

namespace fs = std::filesystem;
using moteur::Valeur;

namespace {

// The environment variable has to be set before the tests run; it names the folder that contains
// "documents".
fs::path donnees(const char* nom) {
    return fs::path(std::getenv("HORALIS_DONNEES_TEST")) / "documents" / nom;
}

// Gives its tests a temporary folder. The path is initialised from the object declared above it,
// so the two fields must stay in this order.
class DossierTemporaire : public ::testing::Test {
  protected:
    support::DossierTemporaire temporaire{"doc"};
    fs::path dossier = temporaire.chemin();
};

}  // namespace

TEST(Document, EcritLaFormeExacte) {
    // The golden file is in the writer's form: re-writing what it parses gives the same bytes,
    // with accents and emoji raw, 18.0 vs 4, null, {} and no final line break.
    const std::string golden = support::lire_fichier(donnees("petit.json"));
    // Parsing and formatting are checked together here: a number type, key order or escape lost on
    // either side changes the bytes compared below.
    const Valeur document = document::analyser(golden);
    EXPECT_EQ(document::texte_document(document), golden);
    EXPECT_NE(golden.back(), '\n');
}

TEST(Document, FormesDeBase) {
    Valeur document = Valeur::object();
    document["vide"] = Valeur::object();
    document["liste"] = Valeur::array();
    // A double keeps its decimal part in the text (18.0) while the integer below is written bare
    // (4), so the type chosen here shows in the expected output.
    document["decimal"] = 18.0;
    document["entier"] = 4;
    document["paire"] = nullptr;
    document["texte"] = "é \"x\"\n";
    EXPECT_EQ(document::texte_document(document),
              "{\n    \"vide\": {},\n    \"liste\": [],\n    \"decimal\": 18.0,\n"
              "    \"entier\": 4,\n    \"paire\": null,\n    \"texte\": \"é \\\"x\\\"\\n\"\n}");
}

TEST(Document, ErreursDeLecture) {
    using namespace std::string_literals;
    // The inputs are std::string, not char pointers, because some hold a NUL byte: the s suffix
    // keeps what follows \0, where a plain literal would end there. Columns count from 1, and
    // input that stops early is reported one past its last character: the 11 characters of {"a":
    // [1, 2 give column 12. For [1e999], column 6 is the last digit of the number.
    const std::pair<std::string, const char*> cas[] = {
        {"{\n  \"a\": 1,\n  oups\n}",
         "JSON invalide (ligne 3, colonne 3) : caractère ou valeur inattendu"},
        {"", "JSON invalide (ligne 1, colonne 1) : le fichier s'arrête avant la fin du document"},
        {"{\"a\": \"\xff\"}",
         "JSON invalide (ligne 1, colonne 8) : texte qui n'est pas en UTF-8 valide"},
        {"{\"a\": [1, 2",
         "JSON invalide (ligne 1, colonne 12) : le fichier s'arrête avant la fin du document"},
        // Anything after the document, a NUL byte included, is refused where it starts.
        {"{\"a\": 1}\n{\"b\": 2}",
         "JSON invalide (ligne 2, colonne 1) : contenu inattendu après la fin du document"},
        {"{\"a\": 1} x",
         "JSON invalide (ligne 1, colonne 10) : contenu inattendu après la fin du document"},
        {"{\"a\": 1}\0 ignoré ?"s,
         "JSON invalide (ligne 1, colonne 9) : contenu inattendu après la fin du document"},
        // A NUL byte inside the document, inside a text.
        {"{\"a\": \0 1}"s, "JSON invalide (ligne 1, colonne 7) : caractère ou valeur inattendu"},
        {"{\"a\": \"x\0y\"}"s, "JSON invalide (ligne 1, colonne 9) : texte mal formé"},
        {"[1e999]", "JSON invalide (ligne 1, colonne 6) : nombre mal formé"},
    };
    for (const auto& [texte, debut] : cas) {
        try {
            document::analyser(texte);
            // Reached only when the parser accepts the bad input; without it, a case that raises
            // nothing would pass unnoticed.
            ADD_FAILURE() << texte;
        } catch (const moteur::Erreur& e) {
            EXPECT_EQ(std::string(e.what()), debut);
        }
    }
    // An editor's byte-order mark is accepted.
    EXPECT_EQ(document::analyser("\xEF\xBB\xBF{\"a\": 1}")["a"], 1);
    try {
        document::lire_fichier("/chemin/qui/n/existe/pas.json");
        ADD_FAILURE() << "un fichier absent ne se lit pas";
    } catch (const moteur::Erreur& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Impossible de lire le fichier /chemin/qui/n/existe/pas.json : le fichier "
                  "n'existe pas");
    }
}

// Keys keep their order; a key held twice keeps its first place and its last value, in small
// objects and in large ones alike.
TEST(Document, ClesDansLOrdreDuDocument) {
    EXPECT_EQ(document::analyser(R"({"b": 1, "a": {"x": [1]}, "b": [3], "c": null})").dump(),
              R"({"b":[3],"a":{"x":[1]},"c":null})");
    std::string texte = "{";
    // Each entry ends with a comma, so the two repeated keys can follow directly. The text then
    // holds 1002 entries but only 1000 distinct keys, which is the size expected below.
    for (int i = 0; i < 1000; ++i)
        texte += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    texte += R"("k17": "dernier", "k999": "fin"})";
    const Valeur grand = document::analyser(texte);
    ASSERT_EQ(grand.size(), 1000u);
    EXPECT_EQ(grand.begin().key(), "k0");
    // k17 still sits at index 17 although its value came from the end of the text.
    EXPECT_EQ(std::next(grand.begin(), 17).key(), "k17");
    EXPECT_EQ(grand["k17"], "dernier");
    EXPECT_EQ(grand["k999"], "fin");
    EXPECT_EQ(grand["k500"], 500);
}

TEST_F(DossierTemporaire, AllerRetour) {
    const Valeur document = document::analyser(support::lire_fichier(donnees("petit.json")));
    const fs::path chemin = dossier / "sous" / "dossier" / "prefs.json";  // folders created
    document::ecrire_fichier(chemin, document);
    EXPECT_EQ(document::lire_fichier(chemin), document);
    // Equal values could still hide a change of layout, so the bytes are compared as well.
    EXPECT_EQ(support::lire_fichier(chemin), support::lire_fichier(donnees("petit.json")));
}

TEST_F(DossierTemporaire, EcritureRateeGardeLAncienFichier) {
    const fs::path chemin = dossier / "prefs.json";
    document::ecrire_fichier(chemin, Valeur::parse(R"({"version": "ancien"})"));
    // Reference content for the whole test: after each failure below that reads the file again, it
    // must match this.
    const std::string avant = support::lire_fichier(chemin);

    // A writer that fails half-way.
    EXPECT_THROW(document::ecrire_atomiquement(chemin,
                                               [](std::ostream& flux) {
                                                   flux << "{\"tronqué\": ";
                                                   throw moteur::Erreur("disque plein");
                                               }),
                 moteur::Erreur);
    EXPECT_EQ(support::lire_fichier(chemin), avant);
    // A single entry in the folder means that the failed write left no temporary file beside the
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);

    // A disk that fills: the stream fails after some bytes without any exception.
    try {
        document::ecrire_atomiquement(chemin, [](std::ostream& flux) {
            flux << "{\"debut\": ";
            // Once badbit is set, later insertions write nothing and, by default, raise nothing,
            // so the writer has to look at the stream's state after the callback returns.
            flux.setstate(std::ios::badbit);
            flux << "jamais écrit";
        });
        ADD_FAILURE() << "une écriture interrompue doit échouer";
    } catch (const moteur::Erreur& e) {
        EXPECT_EQ(std::string(e.what()), "Écriture interrompue dans " + chemin.string());
    }
    EXPECT_EQ(support::lire_fichier(chemin), avant);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);

    // A target whose folder is a file.
    EXPECT_THROW(document::ecrire_fichier(chemin / "dessous.json", Valeur::object()),
                 moteur::Erreur);

    // A text that is not valid UTF-8 cannot be written: nothing is touched.
    Valeur invalide = Valeur::object();
    // The byte 0xFF never occurs in valid UTF-8, so the document cannot be turned into text.
    invalide["x"] = std::string("\xff");
    EXPECT_THROW(document::ecrire_fichier(chemin, invalide), moteur::Erreur);
    EXPECT_EQ(support::lire_fichier(chemin), avant);

    // A folder that cannot be written.
    if (::geteuid() != 0) {
        // Skipped for root, whom folder permissions do not stop.
        fs::permissions(dossier, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(document::ecrire_fichier(chemin, Valeur::object()), moteur::Erreur);
        // Without write permission nothing in the folder could be deleted, so the rights come back
        // before the fixture is torn down.
        fs::permissions(dossier, fs::perms::owner_all);
        EXPECT_EQ(support::lire_fichier(chemin), avant);
    }
}

TEST(Document, CheminsDeDemarrage) {
    const auto chemins = document::chemins_demarrage("/app", "/cwd", "/home/u");
    // The order matters: the three folders in the order given, and within each the default file
    // before the user's own.
    const std::vector<fs::path> attendu{
        "/app/preferences_defaut.json",    "/app/preferences.json",
        "/cwd/preferences_defaut.json",    "/cwd/preferences.json",
        "/home/u/preferences_defaut.json", "/home/u/preferences.json"};
    EXPECT_EQ(chemins, attendu);
    EXPECT_EQ(document::nom_fichier("/a/b/mes prefs.json"), "mes prefs.json");
}

TEST(Document, DocumentParDefaut) {
    const std::string debut =
        "{\n    \"enseignants\": {},\n    \"niveaux\": [\n        {\n            \"nom\": \"6e\",";
    // Only the beginning is compared: the text is cut to the length of the expected prefix.
    EXPECT_EQ(document::texte_document(document::document_defaut()).substr(0, debut.size()), debut);
    const Valeur d = document::document_defaut();
    std::vector<std::string> cles;
    // Iteration follows document order, so this list checks the sequence of the keys as well as
    // their presence.
    for (const auto& [cle, v] : d.items()) cles.push_back(cle);
    EXPECT_EQ(cles, (std::vector<std::string>{"enseignants", "niveaux", "nb_niveaux_max_global",
                                              "version", "enseignants_liste", "etablissement",
                                              "matiere"}));
    EXPECT_EQ(d["niveaux"][3]["max_par_enseignant"], 2);
    // The hours must be a floating-point value to be written with a decimal part, as 18.0 is
    // above.
    EXPECT_TRUE(d["niveaux"][1]["heures"].is_number_float());
}

// The name a file dialog returns: the extension added to a typed name, the replace question on
// the final name, and an opened name completed with its extension.

#include <set>

#include <gtest/gtest.h>

#include "interface/choix_fichier.h"

namespace {

using std::filesystem::path;

TEST(ChoixFichier, EnregistrerDemandeSurLeNomFinal) {
    const std::set<path> presents{"/d/rapport.txt", "/d/rapport", "/d/prefs.json", "/d/notes.csv"};
    const auto existe = [&](const path& p) { return presents.contains(p); };
    const struct {
        const char* tape;
        const char* extension;
        const char* final;
        bool demander;
    } cas[] = {
        // The extension added makes an existing file: ask about it, not about the name typed.
        {"/d/rapport", ".txt", "/d/rapport.txt", true},
        {"/d/rapport.txt", ".txt", "/d/rapport.txt", true},
        {"/d/prefs", ".json", "/d/prefs.json", true},
        // Nothing at the final name: no question, even when the name typed exists as is.
        {"/d/nouveau", ".txt", "/d/nouveau.txt", false},
        {"/d/rapport", ".csv", "/d/rapport.csv", false},
        // A dot in the name is part of the name: the extension is added all the same.
        {"/d/equipe 2025.26", ".json", "/d/equipe 2025.26.json", false},
        {"/d/notes.csv", ".txt", "/d/notes.csv.txt", false},
        {"/d/archive.tar.gz", ".json", "/d/archive.tar.gz.json", false},
        {"/d/mes prefs.v2", ".pdf", "/d/mes prefs.v2.pdf", false},
        // The extension in capitals is the extension.
        {"/d/PREFS.JSON", ".json", "/d/PREFS.JSON", false},
        // A dot in a folder's name is no extension of the file.
        {"/d.old/prefs", ".json", "/d.old/prefs.json", false},
        // No default extension: the name as typed.
        {"/d/rapport", "", "/d/rapport", true},
    };
    for (const auto& c : cas) {
        const auto choix = choix_fichier::pour_enregistrer(c.tape, c.extension, existe);
        EXPECT_EQ(choix.chemin, path(c.final)) << c.tape << " " << c.extension;
        EXPECT_EQ(choix.demander_remplacement, c.demander) << c.tape << " " << c.extension;
    }
}

TEST(ChoixFichier, OuvrirCompleteLExtension) {
    const std::set<path> presents{"/d/prefs.json", "/d/brut", "/d/brut.json", "/d/autre.txt",
                                  "/d/equipe 2025.26.json"};
    const auto existe = [&](const path& p) { return presents.contains(p); };
    const struct {
        const char* tape;
        const char* ouvert;
    } cas[] = {
        {"/d/prefs", "/d/prefs.json"},       // typed without its extension
        {"/d/prefs.json", "/d/prefs.json"},  // typed whole
        {"/d/brut", "/d/brut"},              // the name typed exists: it is the one opened
        {"/d/autre", "/d/autre"},            // only another extension exists: as typed
        {"/d/absent", "/d/absent"},          // nothing: as typed, its reading reports it
        {"/d/autre.txt", "/d/autre.txt"},
        {"/d/equipe 2025.26", "/d/equipe 2025.26.json"},  // a dot in the name
    };
    for (const auto& c : cas)
        EXPECT_EQ(choix_fichier::pour_ouvrir(c.tape, ".json", existe), path(c.ouvert)) << c.tape;
}

}  // namespace

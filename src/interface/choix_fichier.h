#pragma once

#include <filesystem>
#include <functional>
#include <string>

// What becomes of a name typed in a file dialog, decided apart from the dialog so that the
// replace question always concerns the file that will really be written.
namespace choix_fichier {

// Whether a file (not a folder) stands at a path.
using Existe = std::function<bool(const std::filesystem::path&)>;

struct Enregistrement {
    std::filesystem::path chemin;  // the file that will be written
    bool demander_remplacement;    // a file is already there: ask before replacing it
};

// Save dialogs: a name that does not end with `extension` (".txt", in any case) gets it, also
// when it holds a dot ("equipe 2025.26" becomes "equipe 2025.26.txt"); the replace question is
// asked when the final name exists.
Enregistrement pour_enregistrer(const std::filesystem::path& tape, const std::string& extension,
                                const Existe& existe);

// Open dialogs: the typed name when it exists; otherwise, for a name that does not end with
// `extension`, the name with it when that exists; otherwise the typed name (its reading then
// fails with the usual message).
std::filesystem::path pour_ouvrir(const std::filesystem::path& tape, const std::string& extension,
                                  const Existe& existe);

}  // namespace choix_fichier

#pragma once

#include <filesystem>

namespace document {

// The delivered document's file name, in the program's folder or in the installed share folder.
inline constexpr const char* DOCUMENT_LIVRE = "preferences_defaut.json";

// The folder searched first at start-up.
// - Beside the executable there is a delivered document (build tree, unpacked copy): the
//   executable's folder, as it holds the program's own files.
// - Installed (the delivered document is only in `dossier_partage`, e.g. /usr/share/horalis):
//   the program's folders are read-only and shared, so the user's data folder `dossier_donnees`
//   is used instead. At the first start (the data folder holds neither start-up document) the
//   delivered document is copied into it, atomically; a user's own copy is never replaced. When
//   the copy cannot be made, `dossier_partage` is returned: the delivered department is still
//   loaded, and a later save reports why it cannot write there.
// - Otherwise: the executable's folder.
// Never throws for a file system failure.
std::filesystem::path dossier_application(const std::filesystem::path& dossier_executable,
                                          const std::filesystem::path& dossier_donnees,
                                          const std::filesystem::path& dossier_partage);

}  // namespace document

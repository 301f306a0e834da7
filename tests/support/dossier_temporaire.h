#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace support {

// A folder of its own under the system's temporary folder, named "horalis-<nom>-XXXXXX" with a
// unique suffix, so that tests run at once (several build folders, ctest -j) never share one.
// Removed with everything in it, also the folders a test made unwritable.
class DossierTemporaire {
  public:
    explicit DossierTemporaire(const std::string& nom) {
        std::string modele =
            (std::filesystem::temp_directory_path() / ("horalis-" + nom + "-XXXXXX")).string();
        if (::mkdtemp(modele.data()) == nullptr)
            ADD_FAILURE() << "impossible de créer un dossier temporaire " << modele;
        chemin_ = modele;
    }
    ~DossierTemporaire() {
        std::error_code code;
        std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, code);
        for (const auto& entree : std::filesystem::recursive_directory_iterator(chemin_, code))
            if (std::filesystem::is_directory(entree.symlink_status(code)))
                std::filesystem::permissions(entree.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, code);
        std::filesystem::remove_all(chemin_, code);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }

  private:
    std::filesystem::path chemin_;
};

}  // namespace support

#include "document/ecriture_atomique.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <random>

#include "moteur/erreur.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define HORALIS_FSYNC 1
#endif

namespace document {

namespace fs = std::filesystem;

namespace {

fs::path nom_temporaire(const fs::path& cible) {
    std::random_device alea;
    // Hidden, beside the target, and unique enough that two saves never share it.
    std::string nom(".");
    nom += cible.filename().string();
    nom += '.';
    nom += std::to_string(alea());
    nom += std::to_string(alea());
    nom += ".tmp";
    return cible.parent_path() / nom;
}

// Symbolic links followed before a path names a link loop.
constexpr int LIENS_MAX = 40;

// The file that `cible` names: a symbolic link is followed to its target, which may not exist
// yet, so that the rename replaces the target and leaves the link in place.
fs::path fichier_vise(const fs::path& cible) {
    fs::path chemin = cible;
    for (int i = 0; i <= LIENS_MAX; ++i) {
        std::error_code code;
        if (!fs::is_symlink(fs::symlink_status(chemin, code))) return chemin;
        const fs::path lien = fs::read_symlink(chemin, code);
        if (code)
            throw moteur::Erreur("Impossible de suivre le lien " + cible.string() + " : " +
                                 raison_echec(code));
        chemin = lien.is_absolute() ? lien : chemin.parent_path() / lien;
    }
    throw moteur::Erreur(
        "Impossible d'écrire dans " + cible.string() + " : " +
        raison_echec(std::make_error_code(std::errc::too_many_symbolic_link_levels)));
}

// The permissions of the file being replaced, or nothing when there is none.
std::optional<fs::perms> droits_existants(const fs::path& fichier) {
    std::error_code code;
    const fs::file_status etat = fs::status(fichier, code);
    if (code || !fs::is_regular_file(etat)) return std::nullopt;
    return etat.permissions() & fs::perms::mask;
}

std::error_code erreur_systeme() { return {errno, std::generic_category()}; }

// Flushes a file's or a folder's content to the disk. File systems that cannot do it for
// folders (or at all) are not an error.
std::error_code vers_le_disque(const fs::path& chemin, bool dossier) {
#ifdef HORALIS_FSYNC
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | (dossier ? O_DIRECTORY : 0));
    if (fd < 0) return erreur_systeme();
    std::error_code code;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) code = erreur_systeme();
    ::close(fd);
    return code;
#else
    (void)chemin;
    (void)dossier;
    return {};
#endif
}

}  // namespace

std::string raison_echec(std::error_code code) {
    const std::error_condition cause = code.default_error_condition();
    if (cause == std::errc::no_such_file_or_directory) return "le dossier n'existe pas";
    if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted)
        return "permission refusée";
    if (cause == std::errc::no_space_on_device) return "disque plein";
#ifdef EDQUOT
    if (cause == std::error_condition(EDQUOT, std::generic_category()))
        return "quota de disque dépassé";
#endif
    if (cause == std::errc::read_only_file_system) return "système de fichiers en lecture seule";
    if (cause == std::errc::not_a_directory) return "un élément du chemin n'est pas un dossier";
    if (cause == std::errc::is_a_directory) return "c'est un dossier";
    if (cause == std::errc::filename_too_long) return "nom de fichier trop long";
    if (cause == std::errc::too_many_symbolic_link_levels) return "trop de liens symboliques";
    if (cause == std::errc::file_too_large) return "fichier trop volumineux";
    if (cause == std::errc::io_error) return "erreur d'entrée-sortie";
    return code.message();
}

void ecrire_atomiquement(const fs::path& cible, const std::function<void(std::ostream&)>& ecrire) {
    const fs::path fichier = fichier_vise(cible);
    const fs::path dossier = fichier.parent_path();
    std::error_code code;
    if (!dossier.empty() && !fs::exists(dossier, code)) {
        fs::create_directories(dossier, code);
        if (code)
            throw moteur::Erreur("Impossible de créer le dossier " + dossier.string() + " : " +
                                 raison_echec(code));
    }
    if (fs::is_directory(fichier, code)) throw moteur::Erreur(cible.string() + " est un dossier");
    const std::optional<fs::perms> droits = droits_existants(fichier);
    const auto echec = [&cible](std::error_code cause) {
        return moteur::Erreur("Impossible d'écrire dans " + cible.string() + " : " +
                              raison_echec(cause));
    };

    const fs::path temporaire = nom_temporaire(fichier);
    try {
        {
            errno = 0;
            std::ofstream flux(temporaire, std::ios::binary | std::ios::trunc);
            if (!flux) throw echec(erreur_systeme());
            // The content is never readable by more people than the earlier file was; the
            // owner keeps the right to write while it is being written.
            if (droits) {
                fs::permissions(temporaire,
                                *droits | fs::perms::owner_read | fs::perms::owner_write, code);
                if (code) throw echec(code);
            }
            errno = 0;
            ecrire(flux);
            flux.close();
            if (!flux) {
                if (errno != 0) throw echec(erreur_systeme());
                throw moteur::Erreur("Écriture interrompue dans " + cible.string());
            }
        }
        if (auto erreur = vers_le_disque(temporaire, false)) throw echec(erreur);
        if (droits) {
            fs::permissions(temporaire, *droits, code);
            if (code) throw echec(code);
        }
        fs::rename(temporaire, fichier, code);
        if (code)
            throw moteur::Erreur("Impossible de remplacer " + cible.string() + " : " +
                                 raison_echec(code));
    } catch (...) {
        fs::remove(temporaire, code);
        throw;
    }
    // The rename itself reaches the disk with the folder; the file is in place already, so a
    // failure here is not reported.
    vers_le_disque(dossier.empty() ? fs::path(".") : dossier, true);
}

}  // namespace document

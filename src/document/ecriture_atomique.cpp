#include "document/ecriture_atomique.h"

#include <cerrno>
#include <optional>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/descripteur.h"
#include "document/temporaires.h"
#include "moteur/erreur.h"

namespace document {

namespace fs = std::filesystem;

namespace {

// Symbolic links followed before a path names a link loop.
constexpr int LIENS_MAX = 40;
// Temporary names tried before giving up (each is random: a clash is already unlikely).
constexpr int ESSAIS_NOMS = 100;

std::error_code erreur_systeme(int numero = errno) { return {numero, std::generic_category()}; }

// A failed system call inside one of the ways of writing; reported with the target's name.
[[noreturn]] void echouer(int numero = errno) { throw std::system_error(erreur_systeme(numero)); }

moteur::Erreur refus_ecriture(const fs::path& cible, const std::string& raison) {
    return moteur::Erreur("Impossible d'écrire dans " + cible.string() + " : " + raison);
}

moteur::Erreur echec_ecriture(const fs::path& cible, std::error_code cause) {
    return refus_ecriture(cible, raison_echec(cause));
}

// The file that `cible` names. A symbolic link to a file is followed to its target, which may
// not exist yet, so that the rename replaces the target and leaves the link in place. A path
// that leads to something else than a file (a pipe, /dev/stdout) is kept as it is: it is
// written into or refused, never replaced.
fs::path fichier_vise(const fs::path& cible) {
    struct stat etat {};
    if (::stat(cible.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode)) return cible;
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
    throw echec_ecriture(cible, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

fs::path dossier_de(const fs::path& fichier) {
    return fichier.parent_path().empty() ? fs::path(".") : fichier.parent_path();
}

// Whether a new file can be made in `dossier`, or in the nearest folder that exists above it
// (the writer creates the missing ones): 0, or the errno that refuses it.
int erreur_creation(fs::path dossier) {
    struct stat etat {};
    while (::stat(dossier.c_str(), &etat) != 0) {
        if (errno != ENOENT) return errno;
        if (!dossier.has_relative_path() || dossier.parent_path() == dossier) return ENOENT;
        dossier = dossier_de(dossier);
    }
    if (!S_ISDIR(etat.st_mode)) return ENOTDIR;
    return ::faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

void ecrire_tout(int fd, std::string_view contenu) {
    while (!contenu.empty()) {
        const ssize_t ecrits = ::write(fd, contenu.data(), contenu.size());
        if (ecrits < 0) {
            if (errno == EINTR) continue;
            echouer();
        }
        contenu.remove_prefix(static_cast<std::size_t>(ecrits));
    }
}

// Flushes a file's or a folder's content to the disk. File systems that cannot do it for
// folders, pipes or devices are not an error.
std::error_code vers_le_disque(int fd) {
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
        return erreur_systeme();
    return {};
}

void synchroniser_dossier(const fs::path& dossier) {
    const Descripteur fd(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ouvert()) vers_le_disque(fd.get());
}

// The owner, the group and the mode of the file being replaced go to the temporary file. Where
// the system refuses the group (an ordinary user who is not a member), the group loses its
// rights, so that nobody reads the new content who could not read the old one.
void reprendre_identite(int fd, const struct stat& ancien) {
    if (::fchown(fd, ancien.st_uid, ancien.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), ancien.st_gid);
    struct stat nouveau {};
    mode_t mode = ancien.st_mode & 07777;
    if (::fstat(fd, &nouveau) == 0 && nouveau.st_gid != ancien.st_gid)
        mode &= static_cast<mode_t>(~(S_IRWXG | S_ISGID));
    if (::fchmod(fd, mode) != 0) echouer();
}

// Creation and replacement: a temporary file beside the target, renamed over it.
void remplacer(const fs::path& cible, const fs::path& fichier, std::string_view contenu) {
    const fs::path dossier = dossier_de(fichier);
    effacer_temporaires_perimes(fichier);
    struct stat ancien {};
    const bool existe = ::stat(fichier.c_str(), &ancien) == 0 && S_ISREG(ancien.st_mode);

    fs::path temporaire;
    std::optional<InscriptionTemporaire> inscription;
    int fd = -1;
    for (int essai = 0; essai < ESSAIS_NOMS && fd < 0; ++essai) {
        temporaire = nom_temporaire(fichier);
        inscription.emplace(temporaire);
        // A new file gets the usual mode; a replacement is readable by its owner only while it
        // is written, and takes the earlier file's mode afterwards.
        fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    existe ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            // A folder that exists but takes no new file (/proc) is not a missing folder.
            const int numero = errno;
            std::error_code code;
            throw echec_ecriture(
                cible, erreur_systeme(
                           numero == ENOENT && fs::is_directory(dossier, code) ? EACCES : numero));
        }
    }
    if (fd < 0) throw echec_ecriture(cible, erreur_systeme(EEXIST));
    Descripteur temporaire_ouvert(fd);
    try {
        try {
            ecrire_tout(fd, contenu);
            if (existe) reprendre_identite(fd, ancien);
            if (auto erreur = vers_le_disque(fd)) throw std::system_error(erreur);
            if (auto erreur = temporaire_ouvert.fermer()) throw std::system_error(erreur);
        } catch (const std::system_error& erreur) {
            throw echec_ecriture(cible, erreur.code());
        }
        if (::rename(temporaire.c_str(), fichier.c_str()) != 0)
            throw moteur::Erreur("Impossible de remplacer " + cible.string() + " : " +
                                 raison_echec(erreur_systeme()));
    } catch (...) {
        ::unlink(temporaire.c_str());
        throw;
    }
    // The rename itself reaches the disk with the folder; the file is in place already, so a
    // failure here is not reported.
    synchroniser_dossier(dossier);
}

// A file shared by several hard links: the space is reserved first, so that a full disk is
// found before a byte changes, then the content is written over the old one.
void ecrire_sur_place(const fs::path& cible, const fs::path& fichier, std::string_view contenu) {
    try {
        Descripteur fd(::open(fichier.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (fd.get() < 0) echouer();
        const auto taille = static_cast<off_t>(contenu.size());
        if (taille > 0) {
            const int reserve = ::posix_fallocate(fd.get(), 0, taille);
            if (reserve != 0 && reserve != EOPNOTSUPP && reserve != EINVAL) echouer(reserve);
        }
        ecrire_tout(fd.get(), contenu);
        if (::ftruncate(fd.get(), taille) != 0) echouer();
        if (auto erreur = vers_le_disque(fd.get())) throw std::system_error(erreur);
        if (auto erreur = fd.fermer()) throw std::system_error(erreur);
    } catch (const std::system_error& erreur) {
        throw echec_ecriture(cible, erreur.code());
    }
}

// Keeps SIGPIPE from stopping the program while it writes into a pipe whose reader may quit:
// the write then fails with EPIPE, reported like any other failure.
class SansSigpipe {
  public:
    SansSigpipe() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGPIPE);
        sigemptyset(&en_attente_);
        sigpending(&en_attente_);
        pthread_sigmask(SIG_BLOCK, &signal_, &ancien_);
    }
    ~SansSigpipe() {
        // A SIGPIPE raised by our own write is taken out before the mask is restored.
        sigset_t maintenant;
        sigemptyset(&maintenant);
        if (sigpending(&maintenant) == 0 && sigismember(&maintenant, SIGPIPE) == 1 &&
            sigismember(&en_attente_, SIGPIPE) != 1) {
            const timespec immediat{0, 0};
            sigtimedwait(&signal_, nullptr, &immediat);
        }
        pthread_sigmask(SIG_SETMASK, &ancien_, nullptr);
    }
    SansSigpipe(const SansSigpipe&) = delete;
    SansSigpipe& operator=(const SansSigpipe&) = delete;

  private:
    sigset_t signal_, ancien_, en_attente_;
};

// A pipe or a character device. A pipe that nobody reads is refused at once rather than
// waited on.
void ecrire_directement(const fs::path& cible, const fs::path& fichier, std::string_view contenu) {
    const SansSigpipe sans_sigpipe;
    try {
        Descripteur fd(::open(fichier.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (fd.get() < 0) echouer();
        const int drapeaux = ::fcntl(fd.get(), F_GETFL);
        if (drapeaux < 0 || ::fcntl(fd.get(), F_SETFL, drapeaux & ~O_NONBLOCK) != 0) echouer();
        ecrire_tout(fd.get(), contenu);
        if (auto erreur = fd.fermer()) throw std::system_error(erreur);
    } catch (const std::system_error& erreur) {
        throw echec_ecriture(cible, erreur.code());
    }
}

// The folder of the file is created when missing.
void creer_dossier(const fs::path& fichier) {
    const fs::path dossier = fichier.parent_path();
    std::error_code code;
    if (dossier.empty() || fs::exists(dossier, code)) return;
    fs::create_directories(dossier, code);
    if (code)
        throw moteur::Erreur("Impossible de créer le dossier " + dossier.string() + " : " +
                             raison_echec(code));
}

}  // namespace

Decision decider_ecriture(const EtatCible& cible) {
    const auto refus = [](std::string raison) {
        return Decision{Ecriture::refus, std::move(raison)};
    };
    const auto refus_errno = [&](int numero) {
        return refus(raison_echec(erreur_systeme(numero)));
    };
    switch (cible.nature) {
        case NatureCible::absente:
            if (cible.erreur_dossier != 0) return refus_errno(cible.erreur_dossier);
            return {Ecriture::creation, {}};
        case NatureCible::dossier:
            return refus_errno(EISDIR);
        case NatureCible::blocs:
            return refus("c'est un périphérique de stockage, pas un fichier");
        case NatureCible::socket:
            return refus("c'est une socket, pas un fichier");
        case NatureCible::autre:
            return refus("ce n'est pas un fichier");
        case NatureCible::fichier:
        case NatureCible::tube:
        case NatureCible::caracteres:
            break;
    }
    if (cible.sans_droit_ecriture) return refus_errno(EACCES);
    if (cible.erreur_acces != 0) return refus_errno(cible.erreur_acces);
    if (cible.nature != NatureCible::fichier) return {Ecriture::directe, {}};
    if (cible.nb_liens > 1) return {Ecriture::sur_place, {}};
    if (cible.erreur_dossier != 0) return refus_errno(cible.erreur_dossier);
    return {Ecriture::remplacement, {}};
}

EtatCible etat_cible(const fs::path& fichier) {
    EtatCible cible;
    struct stat etat {};
    if (::stat(fichier.c_str(), &etat) != 0) {
        cible.erreur_dossier = errno == ENOENT ? erreur_creation(dossier_de(fichier)) : errno;
        return cible;
    }
    if (S_ISREG(etat.st_mode))
        cible.nature = NatureCible::fichier;
    else if (S_ISDIR(etat.st_mode))
        cible.nature = NatureCible::dossier;
    else if (S_ISFIFO(etat.st_mode))
        cible.nature = NatureCible::tube;
    else if (S_ISCHR(etat.st_mode))
        cible.nature = NatureCible::caracteres;
    else if (S_ISBLK(etat.st_mode))
        cible.nature = NatureCible::blocs;
    else if (S_ISSOCK(etat.st_mode))
        cible.nature = NatureCible::socket;
    else
        cible.nature = NatureCible::autre;
    cible.sans_droit_ecriture = (etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    cible.nb_liens = etat.st_nlink;
    if (::faccessat(AT_FDCWD, fichier.c_str(), W_OK, AT_EACCESS) != 0) cible.erreur_acces = errno;
    if (cible.nature == NatureCible::fichier)
        cible.erreur_dossier = erreur_creation(dossier_de(fichier));
    return cible;
}

void verifier_ecriture(const fs::path& cible) {
    const fs::path fichier = fichier_vise(cible);
    const Decision decision = decider_ecriture(etat_cible(fichier));
    if (decision.ecriture == Ecriture::refus) throw refus_ecriture(cible, decision.raison);
}

void ecrire_atomiquement(const fs::path& cible, std::string_view contenu) {
    const fs::path fichier = fichier_vise(cible);
    creer_dossier(fichier);
    const Decision decision = decider_ecriture(etat_cible(fichier));
    switch (decision.ecriture) {
        case Ecriture::refus:
            throw refus_ecriture(cible, decision.raison);
        case Ecriture::directe:
            return ecrire_directement(cible, fichier, contenu);
        case Ecriture::sur_place:
            return ecrire_sur_place(cible, fichier, contenu);
        case Ecriture::creation:
        case Ecriture::remplacement:
            return remplacer(cible, fichier, contenu);
    }
}

void ecrire_atomiquement(const fs::path& cible, const std::function<void(std::ostream&)>& ecrire) {
    std::ostringstream flux;
    ecrire(flux);
    if (!flux) throw moteur::Erreur("Écriture interrompue dans " + cible.string());
    ecrire_atomiquement(cible, std::move(flux).str());
}

}  // namespace document

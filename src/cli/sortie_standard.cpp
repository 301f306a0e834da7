/*
 * Gathers output in memory and writes it to a descriptor once 64 KiB are waiting or a flush asks
 * for it. On a terminal, text passes from the stream through the escaping filter into the buffer;
 * otherwise it enters the buffer directly. The first write error is kept and refuses what follows,
 * and terminer() pushes out the remainder before reporting it.
 */
#include "cli/sortie_standard.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr std::size_t TAILLE_TAMPON = 64 * 1024;

}  // namespace

TamponDescripteur::TamponDescripteur(int fd, std::error_code latente) : fd_(fd), latente_(latente) {
    tampon_.reserve(TAILLE_TAMPON);
}

bool TamponDescripteur::ecrire(const char* texte, std::size_t n) {
    if (n > 0 && latente_) erreur_ = latente_;
    while (n > 0 && !erreur_) {
        const ssize_t ecrits = ::write(fd_, texte, n);
        if (ecrits < 0) {
            if (errno != EINTR) erreur_ = {errno, std::generic_category()};
            continue;
        }
        // A write may take only part of the text: if 40000 of 65536 bytes go out, the loop
        // continues with the other 25536.
        texte += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return !erreur_;
}

bool TamponDescripteur::vider() {
    const bool ecrit = ecrire(tampon_.data(), tampon_.size());
    // Emptied after a failure too, since erreur_ stops any later write.
    tampon_.clear();
    return ecrit;
}

TamponDescripteur::int_type TamponDescripteur::overflow(int_type c) {
    if (erreur_) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    tampon_ += traits_type::to_char_type(c);
    if (tampon_.size() >= TAILLE_TAMPON && !vider()) return traits_type::eof();
    return c;
}

std::streamsize TamponDescripteur::xsputn(const char* texte, std::streamsize n) {
    if (erreur_) return 0;
    tampon_.append(texte, static_cast<std::size_t>(n));
    if (tampon_.size() >= TAILLE_TAMPON && !vider()) return 0;
    return n;
}

int TamponDescripteur::sync() { return vider() ? 0 : -1; }

// A descriptor that was closed may now lead to /dev/null, where writes succeed; the latent EBADF
// still makes them fail.
SortieStandard::SortieStandard(int fd, bool fermee)
    : tampon_(fd, fermee ? std::error_code(EBADF, std::generic_category()) : std::error_code{}),
      flux_(&tampon_) {
    if (!fermee && ::isatty(fd) == 1) {
        filtre_ = std::make_unique<FiltreTerminal>(tampon_);
        flux_.rdbuf(filtre_.get());
    }
}

std::error_code SortieStandard::terminer() {
    flux_.flush();
    if (filtre_) {
        // The filter's destructor writes into tampon_, so it must run before the last pubsync().
        filtre_.reset();  // its last waiting byte goes out
        flux_.rdbuf(&tampon_);
    }
    tampon_.pubsync();
    return tampon_.erreur();
}

DescripteursFermes occuper_descripteurs_fermes() {
    DescripteursFermes fermes;
    bool* drapeaux[] = {&fermes.entree, &fermes.sortie, &fermes.erreurs};
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        *drapeaux[fd] = true;
        // The lowest free number: this one, since those below are open.
        ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    return fermes;
}

}  // namespace cli

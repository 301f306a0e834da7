#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

#include "cli/terminal.h"

namespace cli {

// A stream buffer over a file descriptor that keeps the cause of the first write that failed:
// a full disk, a closed output. Once a write has failed, every later one fails too, so the
// stream stops at once instead of producing the rest of its output for nothing.
class TamponDescripteur : public std::streambuf {
  public:
    // `latente`: the cause the first write will meet (a descriptor that was closed); a stream
    // that writes nothing does not fail.
    explicit TamponDescripteur(int fd, std::error_code latente = {});

    std::error_code erreur() const { return erreur_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* texte, std::streamsize n) override;
    int sync() override;

  private:
    bool vider();
    bool ecrire(const char* texte, std::size_t n);

    int fd_;
    std::error_code latente_;
    std::error_code erreur_;
    std::string tampon_;
};

// The command line's standard output or error: written through its descriptor, and through
// FiltreTerminal when it is a terminal.
class SortieStandard {
  public:
    SortieStandard(int fd, bool fermee);

    std::ostream& flux() { return flux_; }

    // Flushes everything; the cause of the first write that failed, or none.
    std::error_code terminer();

  private:
    TamponDescripteur tampon_;
    std::unique_ptr<FiltreTerminal> filtre_;
    std::ostream flux_;
};

// Which standard descriptors the program was started without.
struct DescripteursFermes {
    bool entree = false, sortie = false, erreurs = false;
};

// Gives each closed standard descriptor a harmless one (/dev/null), so that no file the
// program opens later takes its number (a report would otherwise receive the output).
DescripteursFermes occuper_descripteurs_fermes();

}  // namespace cli

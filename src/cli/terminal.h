#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace cli {

// What the command line writes on a terminal shows the control characters of a text instead
// of letting the terminal obey them: a document shared by someone else may hold names with
// escape sequences (a new window title, hidden lines) or carriage returns. C0 characters but
// the line feed, DEL and the C1 characters (U+0080 to U+009F) become "\u001b". Files are
// written as typed; only the terminal's copy is escaped.
class EchappementTerminal {
  public:
    // Appends `octet`, escaped as needed, to `sortie`. The first byte of a two-byte character
    // waits for the second.
    void ajouter(char octet, std::string& sortie);
    // Appends a byte still waiting (the text ends in the middle of a character).
    void finir(std::string& sortie);

  private:
    bool attente_c2_ = false;
};

// The whole text, escaped.
std::string pour_terminal(std::string_view texte);

// A stream buffer that escapes what goes through it before handing it to `cible`.
class FiltreTerminal : public std::streambuf {
  public:
    explicit FiltreTerminal(std::streambuf& cible) : cible_(cible) {}
    ~FiltreTerminal() override;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* texte, std::streamsize n) override;
    int sync() override;

  private:
    bool transmettre();

    std::streambuf& cible_;
    EchappementTerminal echappement_;
    std::string tampon_;
};

}  // namespace cli

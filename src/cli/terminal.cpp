/*
 * Replaces control characters with visible text, byte by byte, holding back a 0xC2 until the next
 * byte shows whether the pair is a control character. A whole string is treated with a state of
 * its own, while the stream filter keeps its state between writes, so a character split over two
 * writes is still recognised.
 */
#include "cli/terminal.h"

#include <cstdio>

namespace cli {

namespace {

void echapper(unsigned char code, std::string& sortie) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "\\u%04x", code);
    sortie += texte;
}

}  // namespace

void EchappementTerminal::ajouter(char octet, std::string& sortie) {
    const auto code = static_cast<unsigned char>(octet);
    if (attente_c2_) {
        attente_c2_ = false;
        // U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F in UTF-8.
        if (code >= 0x80 && code <= 0x9F) return echapper(code, sortie);
        // The pair is an ordinary character: the held byte goes out unchanged and the current one
        // is examined below.
        sortie += '\xC2';
    }
    if (code == 0xC2) {
        attente_c2_ = true;
    } else if ((code < 0x20 && code != '\n') || code == 0x7F) {
        echapper(code, sortie);
    } else {
        sortie += octet;
    }
}

void EchappementTerminal::finir(std::string& sortie) {
    if (attente_c2_) sortie += '\xC2';
    attente_c2_ = false;
}

std::string pour_terminal(std::string_view texte) {
    EchappementTerminal echappement;
    std::string sortie;
    sortie.reserve(texte.size());
    for (char c : texte) echappement.ajouter(c, sortie);
    echappement.finir(sortie);
    return sortie;
}

FiltreTerminal::~FiltreTerminal() {
    echappement_.finir(tampon_);
    transmettre();
    cible_.pubsync();
}

bool FiltreTerminal::transmettre() {
    const auto n = static_cast<std::streamsize>(tampon_.size());
    const bool complet = cible_.sputn(tampon_.data(), n) == n;
    tampon_.clear();
    return complet;
}

FiltreTerminal::int_type FiltreTerminal::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    echappement_.ajouter(traits_type::to_char_type(c), tampon_);
    return transmettre() ? c : traits_type::eof();
}

std::streamsize FiltreTerminal::xsputn(const char* texte, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) echappement_.ajouter(texte[i], tampon_);
    return transmettre() ? n : 0;
}

// A held 0xC2 stays held through a flush, as its second byte may come in the next write.
int FiltreTerminal::sync() { return cible_.pubsync(); }

}  // namespace cli

/*
 * Writes numbers as text and reads them back from typed text. On the way out, decimal gives the
 * shortest digits that read back to the same double, and heures_courtes and tel_que_tenu build on
 * it. On the way in, blanks are stripped and the characters checked before from_chars runs, so
 * exponents, "inf" and trailing text are refused with an empty optional.
 */
#include "moteur/nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "moteur/texte_compte.h"

namespace nombres {

std::string decimal(double valeur) {
    if (std::isnan(valeur)) return "nan";
    if (std::isinf(valeur)) return valeur < 0 ? "-inf" : "inf";
    // Shortest digits first (scientific form), then laid out as the document's JSON writer does:
    // plain notation for exponents from -4 to 15, scientific beyond.
    char tampon[64];
    // The longest shortest-form double takes 24 characters, as in -1.7976931348623157e+308, so the
    // buffer always suffices.
    auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific);
    const std::string sci(tampon, fin);
    const auto e = sci.find('e');
    std::string mantisse = sci.substr(0, e);
    const int exposant = std::stoi(sci.substr(e + 1));
    std::string signe;
    // The sign is set aside so that zeros can be put before the digits; -0.0 keeps it and gives
    // "-0.0".
    if (!mantisse.empty() && mantisse[0] == '-') {
        signe = "-";
        mantisse.erase(0, 1);
    }
    std::string chiffres;
    for (char c : mantisse)
        if (c != '.') chiffres += c;
    // 1e16 gives "1e+16" and 1.5e-7 gives "1.5e-07": the exponent has at least two digits.
    if (exposant < -4 || exposant >= 16) {
        std::string texte = signe + chiffres.substr(0, 1);
        if (chiffres.size() > 1) texte += "." + chiffres.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exposant < 0 ? '-' : '+', std::abs(exposant));
        return texte + exp;
    }
    // 0.00123 arrives as 1.23e-03: two zeros follow the point, then 123.
    if (exposant < 0) return signe + "0." + std::string(-exposant - 1, '0') + chiffres;
    const std::size_t entiers = static_cast<std::size_t>(exposant) + 1;
    // 1500 has digits "15" and exponent 3, so two zeros fill the four whole places: "1500.0". The
    // ".0" keeps a whole double distinct from an integer.
    if (chiffres.size() <= entiers)
        return signe + chiffres + std::string(entiers - chiffres.size(), '0') + ".0";
    return signe + chiffres.substr(0, entiers) + "." + chiffres.substr(entiers);
}

std::string entier(std::int64_t valeur) { return std::to_string(valeur); }

std::string entier(const moteur::Nombre& valeur) { return valeur.get_str(10); }

std::string environ(double estimation) {
    // Below a million two significant digits say what the estimate is worth; beyond, its
    // order of magnitude only.
    constexpr double UN_MILLION = 1e6;
    // NaN is replaced first because clamp would return it unchanged; infinity becomes the largest
    // double, which ends as 10³⁰⁸.
    double arrondi = std::isnan(estimation)
                         ? 1.0
                         : std::clamp(estimation, 1.0, std::numeric_limits<double>::max());
    if (arrondi < UN_MILLION) {
        // For 1234 the step is 100, giving 1200; below 100 it stays at 1, so that whole numbers
        // come out.
        const double pas = arrondi < 100 ? 1 : std::pow(10.0, std::floor(std::log10(arrondi)) - 1);
        arrondi = std::round(arrondi / pas) * pas;
    }
    // Tested again since rounding can reach the million: 996000 becomes 1000000 and is written as
    // 10⁶.
    if (arrondi < UN_MILLION)
        return "environ " + compte_groupe(moteur::Nombre(static_cast<unsigned long>(arrondi)));
    return "environ 10" + exposant(static_cast<std::size_t>(std::lround(std::log10(arrondi))));
}

std::string exposant(std::size_t valeur) {
    // Strings rather than characters, as each superscript takes several bytes in UTF-8.
    static constexpr const char* CHIFFRES[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string texte;
    for (const char chiffre : std::to_string(valeur)) texte += CHIFFRES[chiffre - '0'];
    return texte;
}

std::string heures_courtes(double valeur) {
    std::string texte = decimal(valeur);
    if (texte.ends_with(".0")) texte.resize(texte.size() - 2);
    return texte;
}

std::string une_decimale(double valeur) {
    // Room for the largest double, whose whole part has 309 digits.
    char tampon[400];
    std::snprintf(tampon, sizeof tampon, "%.1f", valeur);
    return tampon;
}

std::string tel_que_tenu(const nlohmann::ordered_json& valeur) {
    if (valeur.is_number_float()) return decimal(valeur.get<double>());
    // Must precede the signed test, which also accepts unsigned values: one above 2^63 - 1 would
    // come out negative.
    if (valeur.is_number_unsigned()) return std::to_string(valeur.get<std::uint64_t>());
    if (valeur.is_number_integer()) return entier(valeur.get<std::int64_t>());
    if (valeur.is_string()) return valeur.get<std::string>();
    // Invalid UTF-8 is replaced in the output instead of making dump throw.
    return valeur.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// White space in UTF-8: the ASCII blanks, and the Unicode spaces a spreadsheet or a keyboard
// may leave around a value (no-break space U+00A0, narrow no-break space U+202F, the other
// spaces of U+2000 to U+200A, U+3000...).
// clang-format off
constexpr std::string_view BLANCS[] = {
    " ", "\t", "\n", "\r", "\f", "\v",
    "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",                          // U+0085, U+00A0, U+1680
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",  // U+2000 to U+200A
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",                 // U+2028, U+2029, U+202F
    "\xE2\x81\x9F", "\xE3\x80\x80",                                 // U+205F, U+3000
};
// clang-format on

// Length of the white space that starts (or ends) `texte`, 0 when there is none.
std::size_t blanc_au_debut(std::string_view texte) {
    for (std::string_view blanc : BLANCS)
        if (texte.starts_with(blanc)) return blanc.size();
    return 0;
}

std::size_t blanc_a_la_fin(std::string_view texte) {
    // Whole sequences are compared, never a lone last byte: "à" also ends in 0xA0, like the
    // no-break space.
    for (std::string_view blanc : BLANCS)
        if (texte.ends_with(blanc)) return blanc.size();
    return 0;
}

}  // namespace

// Strips one blank per pass until none is left. The result points into the caller's text and must
// not outlive it.
std::string_view sans_espaces(std::string_view texte) {
    while (const std::size_t n = blanc_au_debut(texte)) texte.remove_prefix(n);
    while (const std::size_t n = blanc_a_la_fin(texte)) texte.remove_suffix(n);
    return texte;
}

// "12,5" reads as 12.5, while "1.234,5" is refused because it ends up with two points.
std::optional<double> lire_decimal(std::string_view texte) {
    std::string propre(sans_espaces(texte));
    for (char& c : propre)
        if (c == ',') c = '.';
    // Ordinary notation only: [sign] digits [. digits], at least one digit.
    std::size_t i = 0;
    if (i < propre.size() && (propre[i] == '+' || propre[i] == '-')) ++i;
    bool chiffre = false, point = false;
    for (; i < propre.size(); ++i) {
        const char c = propre[i];
        if (c >= '0' && c <= '9') {
            chiffre = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!chiffre) return std::nullopt;
    const char* debut = propre.data();
    // from_chars takes a leading minus but not a plus.
    if (*debut == '+') ++debut;
    double valeur = 0.0;
    auto [fin, erreur] = std::from_chars(debut, propre.data() + propre.size(), valeur);
    // Catches what the character check lets through, such as a number too large for a double.
    if (erreur != std::errc() || fin != propre.data() + propre.size()) return std::nullopt;
    return valeur;
}

// Judges the form only: any number of digits passes, so lire_entier can still fail on a value this
// accepts.
bool forme_entiere(std::string_view texte) {
    const std::string_view propre = sans_espaces(texte);
    std::size_t i = 0;
    if (i < propre.size() && (propre[i] == '+' || propre[i] == '-')) ++i;
    if (i == propre.size()) return false;
    for (; i < propre.size(); ++i)
        if (propre[i] < '0' || propre[i] > '9') return false;
    return true;
}

std::optional<std::int64_t> lire_entier(std::string_view texte) {
    if (!forme_entiere(texte)) return std::nullopt;
    const std::string_view propre = sans_espaces(texte);
    // Reading propre[0] relies on forme_entiere having ruled out an empty text.
    const char* debut = propre.data() + (propre[0] == '+' ? 1 : 0);
    std::int64_t valeur = 0;
    auto [fin, erreur] = std::from_chars(debut, propre.data() + propre.size(), valeur);
    // 9223372036854775808, one past the largest int64_t, gives no value rather than a wrapped one.
    if (erreur != std::errc() || fin != propre.data() + propre.size()) return std::nullopt;
    return valeur;
}

}  // namespace nombres

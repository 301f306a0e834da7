#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "moteur/nombre.h"

// The number formats and the readers of typed numbers. Every window, report and writer goes
// through these functions, so a number reads and prints the same everywhere.
namespace nombres {

// Shortest text that reads back to the same double, always with a decimal point: 18.0, 5.5.
std::string decimal(double valeur);

// An integer, plain: 3, -2.
std::string entier(std::int64_t valeur);
// A whole number of any size, plain, with all its digits: 20000000000000000000000.
std::string entier(const moteur::Nombre& valeur);

// An estimated number, as the order of magnitude it is good for: "environ 10²⁴" (the nearest
// power of ten, superscript digits) from a million up, two significant digits below with the
// digits grouped by three ("environ 35 000"), at least "environ 1".
std::string environ(double estimation);

// A power of ten's exponent in superscript digits: 68 → "⁶⁸".
std::string exposant(std::size_t valeur);

// Hours in a sentence: a whole number without its point ("3 h"), any other as `decimal` (17.5).
std::string heures_courtes(double valeur);

// One decimal, correctly rounded ("{x:.1f}"): 19.0, 7.7.
std::string une_decimale(double valeur);

// A JSON number as the document holds it: an integer plain (4), a decimal with its point (4.0).
// Any other value is printed as compact JSON text.
std::string tel_que_tenu(const nlohmann::ordered_json& valeur);

// Surrounding white space removed: ASCII blanks and the Unicode spaces (no-break space U+00A0,
// narrow no-break space U+202F and the others), as pasted from a spreadsheet or typed on a
// French keyboard. The one trimming of fields and document texts.
std::string_view sans_espaces(std::string_view texte);

// A typed decimal: trimmed, every comma read as a point, ordinary decimal notation only
// (optional sign, digits, optional point). No exponent, no inf or nan. Nothing when unreadable.
std::optional<double> lire_decimal(std::string_view texte);

// Whether a typed text is a whole number: trimmed, optional sign, decimal digits only, of any
// size (also beyond 64 bits).
bool forme_entiere(std::string_view texte);

// A typed integer: trimmed, optional sign, decimal digits only. A point or a comma makes it
// unreadable, and so does a value beyond 64 bits.
std::optional<std::int64_t> lire_entier(std::string_view texte);

}  // namespace nombres

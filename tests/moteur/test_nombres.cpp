/*
 * Pins down how numbers are written for the reader and read back from typed text. Most tests run a
 * table of inputs through one function and compare the exact text or the optional value it
 * returns. The readers signal unusable input with an empty optional, not an exception or a zero.
 * The table on spaces sends the same text through the trimming function and both readers, so the
 * three must agree on what counts as a blank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "moteur/nombres.h"

TEST(Nombres, DecimalEstLePlusCourtAvecUnPoint) {
    const std::pair<double, const char*> cas[] = {
        {18.0, "18.0"},         {5.5, "5.5"},         {4.0, "4.0"},
        {0.0, "0.0"},           {-2.5, "-2.5"},       {0.1 + 0.2, "0.30000000000000004"},
        {100000.0, "100000.0"}, {1e16, "1e+16"},      {0.0001, "0.0001"},
        {0.00001, "1e-05"},     {123.456, "123.456"}, {1.5e300, "1.5e+300"},
    };
    for (const auto& [valeur, attendu] : cas) EXPECT_EQ(nombres::decimal(valeur), attendu);
}

TEST(Nombres, UneDecimaleArrondieCorrectement) {
    // Rounding follows the exact binary value: 0.05 is stored slightly above 0.05 and goes up to
    // 0.1, while 0.25 is stored exactly, is a true tie and goes to the even digit, 0.2.
    const std::pair<double, const char*> cas[] = {
        {19.0, "19.0"},   {7.67, "7.7"},  {0.05, "0.1"},  {0.25, "0.2"},
        {132.0, "132.0"}, {-6.0, "-6.0"}, {2.675, "2.7"},
    };
    for (const auto& [valeur, attendu] : cas) EXPECT_EQ(nombres::une_decimale(valeur), attendu);
}

TEST(Nombres, TelQueTenu) {
    using J = nlohmann::ordered_json;
    // The JSON type decides the form: the integer 4 stays "4" but the floating 4.0 keeps its
    // point, and a string comes back without quotes.
    EXPECT_EQ(nombres::tel_que_tenu(J(4)), "4");
    EXPECT_EQ(nombres::tel_que_tenu(J(4.0)), "4.0");
    EXPECT_EQ(nombres::tel_que_tenu(J(5.5)), "5.5");
    EXPECT_EQ(nombres::tel_que_tenu(J("abc")), "abc");
    EXPECT_EQ(nombres::tel_que_tenu(J(nullptr)), "null");
}

TEST(Nombres, LireDecimal) {
    // Comma and point are both accepted, but only one of them and with at least one digit on
    // either side. Exponents, "inf" and "nan", which the standard conversions would take, are
    // refused here, as is trailing text.
    const std::pair<const char*, std::optional<double>> cas[] = {
        {"18", 18.0},
        {" 17,5 ", 17.5},
        {"17.5", 17.5},
        {"-1", -1.0},
        {"+2", 2.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"10,33", 10.33},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1 000", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"7.0 ⚠️", std::nullopt},
        {"1_0", std::nullopt},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(nombres::lire_decimal(texte), attendu) << texte;
}

TEST(Nombres, LireEntier) {
    // The twenty-digit value exceeds the 64-bit range and must give nothing rather than a wrapped
    // or clamped number. "2.0" is refused although its value is whole.
    const std::pair<const char*, std::optional<std::int64_t>> cas[] = {
        {"3", 3},
        {" -1 ", -1},
        {"+2", 2},
        {"007", 7},
        {"2.0", std::nullopt},
        {"2,5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e2", std::nullopt},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(nombres::lire_entier(texte), attendu) << texte;
}

// No-break spaces (U+00A0, as pasted from a spreadsheet or typed with AltGr+Space, and the
// narrow U+202F of French number formats) and the other Unicode spaces surround a value like
// ordinary blanks; inside a number they still make it unreadable.
TEST(Nombres, EspacesInsecablesAutourDUnNombre) {
    // In UTF-8 these are sequences of two or three bytes (U+00A0 is C2 A0, U+3000 is E3 80 80), so
    // trimming has to compare whole sequences, not single bytes.
    const std::string nbsp = "\u00A0", etroit = "\u202F", cadratin = "\u2003", ideo = "\u3000";
    const struct {
        std::string texte;
        std::string nettoye;
        std::optional<double> decimal;
        std::optional<std::int64_t> entier;
    } cas[] = {
        {"18" + nbsp, "18", 18.0, 18},
        {nbsp + etroit + " 17,5" + etroit + "\t", "17,5", 17.5, std::nullopt},
        {etroit + "-3" + nbsp + nbsp, "-3", -3.0, -3},
        {cadratin + "4" + ideo, "4", 4.0, 4},
        {nbsp + etroit, "", std::nullopt, std::nullopt},
        {"1" + nbsp + "000", "1" + nbsp + "000", std::nullopt, std::nullopt},
        {nbsp + "Collège Nord" + etroit, "Collège Nord", std::nullopt, std::nullopt},
        // Characters that merely share a byte with a space stay: "à" is C3 A0, "Ā" is C4 80.
        {"à", "à", std::nullopt, std::nullopt},
        {"Ā", "Ā", std::nullopt, std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(nombres::sans_espaces(c.texte), c.nettoye) << c.texte;
        EXPECT_EQ(nombres::lire_decimal(c.texte), c.decimal) << c.texte;
        EXPECT_EQ(nombres::lire_entier(c.texte), c.entier) << c.texte;
    }
}

// A whole number of any size has the form of an integer, even when it does not fit 64 bits.
TEST(Nombres, FormeEntiere) {
    // This looks at the form only: the 23-digit number is true here, whereas lire_entier returns
    // nothing for a number too large. Callers can thus tell "too large" from "not a whole number".
    const std::pair<const char*, bool> cas[] = {
        {"3", true},     {" -12 ", true}, {"+7", true}, {"99999999999999999999999", true},
        {"2.0", false},  {"2,5", false},  {"", false},  {"-", false},
        {"1e30", false}, {"abc", false},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(nombres::forme_entiere(texte), attendu) << texte;
}

// Two significant digits while they mean something, the nearest power of ten beyond a million;
// never below one, never an unreadable value.
TEST(Nombres, EstimationEnOrdreDeGrandeur) {
    // The rows sit on both sides of each switch. 994,999 keeps two digits and gives 990,000, but
    // 999,999 would round to a million and so becomes a power of ten. Beyond that the nearest
    // power is taken on the logarithm, with the border at the square root of ten, about 3.16:
    // 3.1e6 gives 10⁶ and 3.2e6 gives 10⁷. Infinity is held to the exponent of the largest double,
    // 308.
    const struct {
        double estimation;
        const char* texte;
    } cas[] = {
        {0.0, "environ 1"},
        {0.4, "environ 1"},
        {1.0, "environ 1"},
        {7.6, "environ 8"},
        {99.4, "environ 99"},
        {1234.0, "environ 1 200"},
        {35'499.0, "environ 35 000"},
        {994'999.0, "environ 990 000"},
        {999'999.0, "environ 10⁶"},
        {3.1e6, "environ 10⁶"},
        {3.2e6, "environ 10⁷"},
        {3.2e7, "environ 10⁸"},
        {1.0e10, "environ 10¹⁰"},
        {8.7e23, "environ 10²⁴"},
        {1.0e123, "environ 10¹²³"},
        {std::numeric_limits<double>::infinity(), "environ 10³⁰⁸"},
        {std::numeric_limits<double>::quiet_NaN(), "environ 1"},
    };
    for (const auto& c : cas) EXPECT_EQ(nombres::environ(c.estimation), c.texte) << c.estimation;
}

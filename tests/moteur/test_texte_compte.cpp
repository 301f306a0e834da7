/*
 * Pins down how solution counts are written as text: in full, in groups of three digits, as an
 * estimate when the exact count is out of reach, and in a short form for windows. The two
 * table-driven tests pass each number to a pair of functions, so both answers are checked on the
 * same value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "moteur/nombres.h"
#include "moteur/texte_compte.h"

TEST(TexteCompte, ChiffresEtGroupesDeTrois) {
    const struct {
        // The last row is built from a string because its 30 digits exceed the 64-bit maximum
        // tested just before it.
        moteur::Nombre nombre;
        const char* compte;
        const char* groupe;
    } cas[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1000", "1 000"},
        {1204, "1204", "1 204"},
        {26772, "26772", "26 772"},
        {100000, "100000", "100 000"},
        {1234567, "1234567", "1 234 567"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615",
         "18 446 744 073 709 551 615"},
        {moteur::Nombre("123456789012345678901234567890"), "123456789012345678901234567890",
         "123 456 789 012 345 678 901 234 567 890"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(nombres::entier(c.nombre), c.compte);
        EXPECT_EQ(nombres::compte_groupe(c.nombre), c.groupe);
    }
}

TEST(TexteCompte, HorsDePorteeDitQueLeNombreEstEstime) {
    // log10(8.7e23) is about 23.94, so the nearest power of ten is 10²⁴.
    EXPECT_EQ(nombres::compte_hors_de_portee(8.7e23),
              "nombre exact hors de portée — environ 10²⁴ solutions (estimation)");
    // Just below 35 500, so two significant digits give 35 000, not 36 000.
    EXPECT_EQ(nombres::compte_hors_de_portee(35'499.0),
              "nombre exact hors de portée — environ 35 000 solutions (estimation)");
    // Without an estimate, the "environ" part is dropped entirely.
    EXPECT_EQ(nombres::compte_hors_de_portee(std::nullopt), "nombre exact hors de portée");
}

// Narrow no-break spaces up to 15 digits; beyond, three significant digits, rounded.
TEST(TexteCompte, CompteLisibleDansLesFenetres) {
    const std::string e = "\u202F";
    const struct {
        moteur::Nombre nombre;
        std::string texte;
        // True for every number past 15 digits, even 10¹⁵, whose short form loses nothing.
        bool arrondi;
    } cas[] = {
        {0, "0", false},
        {999, "999", false},
        {26772, "26" + e + "772", false},
        {moteur::Nombre("999999999999999"), "999" + e + "999" + e + "999" + e + "999" + e + "999",
         false},
        {moteur::Nombre("1000000000000000"), "1,00 × 10¹⁵", true},
        {moteur::Nombre("2265000000000000000"), "2,27 × 10¹⁸", true},
        {moteur::Nombre("2264999999999999999"), "2,26 × 10¹⁸", true},
        {moteur::Nombre("9995000000000000000"), "1,00 × 10¹⁹", true},
        {moteur::Nombre("227") * moteur::Nombre("1" + std::string(66, '0')), "2,27 × 10⁶⁸", true},
    };
    // The 2265… and 2264… rows differ by one, too close for a double to separate: an exact half
    // rounds up, anything less rounds down. 9,995 carries over to 1,00 with the exponent raised
    // from 18 to 19.
    for (const auto& c : cas) {
        // The exact digits identify the failing row, since all rows share this line.
        EXPECT_EQ(nombres::compte_lisible(c.nombre), c.texte) << nombres::entier(c.nombre);
        EXPECT_EQ(nombres::compte_arrondi(c.nombre), c.arrondi) << nombres::entier(c.nombre);
    }
}

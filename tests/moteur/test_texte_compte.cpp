#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "moteur/texte_compte.h"

TEST(TexteCompte, ChiffresEtGroupesDeTrois) {
    const struct {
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
        EXPECT_EQ(nombres::compte(c.nombre), c.compte);
        EXPECT_EQ(nombres::compte_groupe(c.nombre), c.groupe);
    }
}

TEST(TexteCompte, HorsDePorteeDitQueLeNombreEstEstime) {
    EXPECT_EQ(nombres::compte_hors_de_portee(8.7e23),
              "nombre exact hors de portée — environ 10²⁴ solutions (estimation)");
    EXPECT_EQ(nombres::compte_hors_de_portee(35'499.0),
              "nombre exact hors de portée — environ 35 000 solutions (estimation)");
    EXPECT_EQ(nombres::compte_hors_de_portee(std::nullopt), "nombre exact hors de portée");
}

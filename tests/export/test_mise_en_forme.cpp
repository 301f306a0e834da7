/*
 * Checks the two formatting layers under the reports: padding text to a column width, and quoting
 * and ending CSV rows. Widths count characters rather than UTF-8 bytes, so accented names stay
 * aligned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/colonnes.h"
#include "export/csv.h"

// A character is one code point: "日本" takes six bytes and counts for 2, the four-byte emoji for 1.
TEST(Colonnes, LargeursEnCaracteresPasEnOctets) {
    EXPECT_EQ(rapports::nb_caracteres("Élodie"), 6u);  // 7 bytes
    EXPECT_EQ(rapports::nb_caracteres("日本"), 2u);
    EXPECT_EQ(rapports::nb_caracteres("🔬"), 1u);
    EXPECT_EQ(rapports::a_gauche("Élodie", 8), "Élodie  ");
    EXPECT_EQ(rapports::a_gauche("Martin", 8), "Martin  ");
    EXPECT_EQ(rapports::a_droite("1ère", 6), "  1ère");
    // Longer than the width: kept whole, nothing added.
    EXPECT_EQ(rapports::a_gauche("Anne-Sophie Lefèvre", 12), "Anne-Sophie Lefèvre");
    EXPECT_EQ(rapports::a_droite("Terminale", 6), "Terminale");
    EXPECT_EQ(rapports::a_gauche("", 3), "   ");
}

// Only a comma, a double quote, a line feed or a carriage return brings quotes, and inner quotes
// are doubled: a lone quote becomes four. Semicolons, apostrophes and spaces change nothing.
TEST(Csv, GuillemetsSeulementQuandIlLeFaut) {
    const std::pair<std::string, std::string> cas[] = {
        {"", ""},
        {"Martin", "Martin"},
        {"Établissement", "Établissement"},
        {"18.0h + 2.0h supp.", "18.0h + 2.0h supp."},
        {"a;b 'c'", "a;b 'c'"},
        {"Lycée Nord, site B", "\"Lycée Nord, site B\""},
        {"Jean \"Jo\" Roux", "\"Jean \"\"Jo\"\" Roux\""},
        {"\"", "\"\"\"\""},
        {"deux\nlignes", "\"deux\nlignes\""},
        {"retour\r", "\"retour\r\""},
    };
    for (const auto& [valeur, attendu] : cas) EXPECT_EQ(rapports::cellule_csv(valeur), attendu);
}

TEST(Csv, LignesTermineesParCrLf) {
    EXPECT_EQ(rapports::ligne_csv({}), "\r\n");
    EXPECT_EQ(rapports::ligne_csv({"Total", "", "30", ""}), "Total,,30,\r\n");
    EXPECT_EQ(rapports::ligne_csv({"Martin", "exact=2", "6e=2, 3e=2"}),
              "Martin,exact=2,\"6e=2, 3e=2\"\r\n");
}

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "export/nom_fichier.h"

namespace {

std::tm moment(int annee, int mois, int jour, int heure, int minute) {
    std::tm m{};
    m.tm_year = annee - 1900;
    m.tm_mon = mois - 1;
    m.tm_mday = jour;
    m.tm_hour = heure;
    m.tm_min = minute;
    m.tm_sec = 59;
    return m;
}

struct CasNom {
    const char* extension;
    std::string matiere;
    std::string attendu;
};

}  // namespace

TEST(NomFichierDefaut, FiltreLaMatiereEtDateLeNom) {
    const auto horloge = rapports::horloge_fixe(moment(2024, 3, 5, 8, 7));
    const CasNom cas[] = {
        {"csv", "", "repartition_20240305-0807.csv"},
        {"txt", "", "repartition_20240305-0807.txt"},
        {"txt", "Physique/Chimie", "PhysiqueChimie_20240305-0807.txt"},
        {"csv", "Histoire-Géo 2", "Histoire-Géo 2_20240305-0807.csv"},
        {"txt", "Physique/Chimie 🔬", "PhysiqueChimie _20240305-0807.txt"},
        // "e" followed by a combining acute accent: the accent is no letter and goes.
        {"txt", "Ge\u0301o", "Geo_20240305-0807.txt"},
        // Superscripts, fractions, Roman numerals and other scripts' digits are numeric.
        {"txt", "Maths² ½ Ⅻ ٣", "Maths² ½ Ⅻ ٣_20240305-0807.txt"},
        {"txt", "日本語_Ελληνικά-Русский", "日本語_Ελληνικά-Русский_20240305-0807.txt"},
        {"txt", "SVT (1ère), option: A.B", "SVT 1ère option AB_20240305-0807.txt"},
        // Only spaces, hyphens and underscores stay: tabs, no-break spaces and dots go.
        {"txt", "a\tb\u00A0c.d", "abcd_20240305-0807.txt"},
        // A subject made only of dropped characters still gives its own (empty) part.
        {"csv", "/:*?", "_20240305-0807.csv"},
        {"csv", "\u0301", "_20240305-0807.csv"},
        // Bytes that are not UTF-8 are dropped, the rest is kept.
        {"txt", "Ma\xFFth\xC3s\xE2\x82", "Maths_20240305-0807.txt"},
        {"txt", "\xED\xA0\x80x", "x_20240305-0807.txt"},  // an encoded surrogate is no character
    };
    for (const auto& c : cas)
        EXPECT_EQ(rapports::get_nom_fichier_defaut(c.extension, c.matiere, horloge), c.attendu)
            << "matière : " << c.matiere;
}

TEST(NomFichierDefaut, DateSurDeuxChiffresEtHeureSur24) {
    EXPECT_EQ(rapports::get_nom_fichier_defaut(
                  "txt", "", rapports::horloge_fixe(moment(2025, 12, 31, 23, 59))),
              "repartition_20251231-2359.txt");
    EXPECT_EQ(rapports::get_nom_fichier_defaut("txt", "",
                                               rapports::horloge_fixe(moment(2026, 1, 2, 0, 0))),
              "repartition_20260102-0000.txt");
}

TEST(NomFichierDefaut, HorlogeSystemeParDefaut) {
    const std::string nom = rapports::get_nom_fichier_defaut("csv");
    EXPECT_TRUE(
        std::regex_match(nom, std::regex(R"(repartition_20\d{6}-([01]\d|2[0-3])[0-5]\d\.csv)")))
        << nom;
}

// A PDF of one solution or one kept distribution says which in its name.
TEST(NomFichierDefaut, PdfNommeParCeQuIlMontre) {
    const auto horloge = rapports::horloge_fixe(moment(2026, 12, 15, 10, 30));
    EXPECT_EQ(rapports::nom_fichier_pdf("solution 12", "Maths", horloge),
              "Maths_20261215-1030_solution 12.pdf");
    EXPECT_EQ(rapports::nom_fichier_pdf("Proposition A / B?", "", horloge),
              "repartition_20261215-1030_Proposition A  B.pdf");
    // Nothing left of the name: the default name alone.
    EXPECT_EQ(rapports::nom_fichier_pdf("?!", "Maths", horloge), "Maths_20261215-1030.pdf");
}

#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/texte_pdf.h"

// Reads an .xlsx workbook back as a spreadsheet sees it: the zip unpacked by unzip, the sheets'
// XML read for their cells (shared strings resolved).
namespace essais_classeur {

struct Cellule {
    bool nombre = false;
    std::string valeur;  // the number as written, or the text
    friend bool operator==(const Cellule&, const Cellule&) = default;
};

struct Feuille {
    std::string nom;
    std::map<std::string, Cellule> cellules;  // by reference, "A1"
    bool formules = false;                    // whether any cell holds a formula
};

inline std::string partie(const std::filesystem::path& xlsx, const std::string& nom) {
    return essais_pdf::sortie_de("unzip -p " + essais_pdf::entre_apostrophes(xlsx.string()) + " " +
                                 essais_pdf::entre_apostrophes(nom) + " 2>/dev/null");
}

inline std::string sans_entites(std::string texte) {
    const std::pair<const char*, const char*> entites[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entite, caractere] : entites)
        for (std::size_t i = texte.find(entite); i != std::string::npos;
             i = texte.find(entite, i + 1))
            texte.replace(i, std::string(entite).size(), caractere);
    return texte;
}

// The sheets in workbook order.
inline std::vector<Feuille> lire(const std::filesystem::path& xlsx) {
    std::vector<std::string> partagees;
    const std::string textes = partie(xlsx, "xl/sharedStrings.xml");
    const std::regex si(R"(<si><t(?: xml:space="preserve")?>([^<]*)</t></si>)");
    for (std::sregex_iterator i(textes.begin(), textes.end(), si), fin; i != fin; ++i)
        partagees.push_back(sans_entites((*i)[1]));
    std::vector<Feuille> feuilles;
    const std::string classeur = partie(xlsx, "xl/workbook.xml");
    const std::regex sheet(R"re(<sheet name="([^"]*)")re");
    const std::regex c(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(?:/>|>(?:<v>([^<]*)</v>)?</c>))re");
    for (std::sregex_iterator i(classeur.begin(), classeur.end(), sheet), fin; i != fin; ++i) {
        Feuille f;
        f.nom = sans_entites((*i)[1]);
        const std::string xml =
            partie(xlsx, "xl/worksheets/sheet" + std::to_string(feuilles.size() + 1) + ".xml");
        f.formules = xml.find("<f>") != std::string::npos;
        for (std::sregex_iterator j(xml.begin(), xml.end(), c); j != fin; ++j) {
            if (!(*j)[3].matched) continue;  // formatted, but empty
            const bool texte = std::string((*j)[2]).find("t=\"s\"") != std::string::npos;
            f.cellules[(*j)[1]] =
                texte ? Cellule{false, partagees.at(std::stoul((*j)[3]))} : Cellule{true, (*j)[3]};
        }
        feuilles.push_back(std::move(f));
    }
    return feuilles;
}

// Cells of a text or of a number, for comparisons.
inline Cellule t(const std::string& texte) { return {false, texte}; }
inline Cellule n(const std::string& nombre) { return {true, nombre}; }

}  // namespace essais_classeur

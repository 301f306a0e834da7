#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Reads a PDF back as a user's tools see it, through poppler-utils (pdftotext, pdfinfo).
namespace essais_pdf {

inline std::string sortie_de(const std::string& commande) {
    std::unique_ptr<FILE, int (*)(FILE*)> flux(popen(commande.c_str(), "r"), pclose);
    std::string texte;
    if (!flux) return texte;
    char tampon[4096];
    std::size_t lus = 0;
    while ((lus = std::fread(tampon, 1, sizeof tampon, flux.get())) > 0) texte.append(tampon, lus);
    return texte;
}

inline std::string entre_apostrophes(const std::string& texte) {
    std::string resultat = "'";
    for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

// The text of the pages in reading order, each line trimmed and every run of spaces made one,
// so a table row reads "Durand 2 2 19.0h ✔ 2". Pages end with a form feed.
inline std::string texte(const std::filesystem::path& pdf) {
    const std::string brut =
        sortie_de("pdftotext -layout " + entre_apostrophes(pdf.string()) + " - 2>/dev/null");
    std::string propre;
    bool espace = false;
    for (char c : brut) {
        if (c == ' ') {
            espace = true;
            continue;
        }
        if (espace && !propre.empty() && propre.back() != '\n' && propre.back() != '\f' &&
            c != '\n')
            propre += ' ';
        espace = false;
        propre += c;
    }
    return propre;
}

// A field of pdfinfo ("Pages", "Page size"), without its name and leading spaces.
inline std::string info(const std::filesystem::path& pdf, const std::string& champ) {
    const std::string brut =
        "\n" + sortie_de("pdfinfo " + entre_apostrophes(pdf.string()) + " 2>/dev/null");
    const auto debut = brut.find("\n" + champ + ":");
    if (debut == std::string::npos) return {};
    auto valeur = brut.find_first_not_of(' ', debut + champ.size() + 2);
    return brut.substr(valeur, brut.find('\n', valeur) - valeur);
}

}  // namespace essais_pdf

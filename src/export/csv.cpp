/*
 * Turns cells into CSV text and CSV text back into cells. Writing quotes each cell on its own
 * before the commas are added; reading is a single pass over the bytes that undoes this quoting
 * and keeps its state in a few local variables.
 */
#include "export/csv.h"

namespace rapports {

std::string cellule_csv(std::string_view valeur) {
    if (valeur.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(valeur);
    std::string cellule = "\"";
    for (const char c : valeur) {
        // The extra quote goes in just before the one read: a"b becomes "a""b".
        if (c == '"') cellule += '"';
        cellule += c;
    }
    cellule += '"';
    return cellule;
}

std::string ligne_csv(const std::vector<std::string>& cellules) {
    std::string ligne;
    for (std::size_t i = 0; i < cellules.size(); ++i) {
        if (i > 0) ligne += ',';
        ligne += cellule_csv(cellules[i]);
    }
    ligne += "\r\n";
    return ligne;
}

std::vector<std::vector<std::string>> lire_lignes_csv(std::string_view texte) {
    if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
    std::vector<std::vector<std::string>> lignes;
    std::vector<std::string> ligne;
    std::string cellule;
    // `commencee` records that the row holds a cell even when its text is empty: `a,` gives two
    // cells and `""` gives one, while an empty line gives a row without cells.
    bool entre_guillemets = false, commencee = false;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (entre_guillemets) {
            if (c != '"') {
                cellule += c;
            } else if (i + 1 < texte.size() && texte[i + 1] == '"') {
                cellule += '"';
                // Skips the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++i;
            } else {
                entre_guillemets = false;
            }
            continue;
        }
        if (c == '"') {
            entre_guillemets = true;
            commencee = true;
        } else if (c == ',') {
            ligne.push_back(std::move(cellule));
            cellule.clear();
            commencee = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one break, or each row would be followed by an empty one. A CR alone
            // ends a row too.
            if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
            if (commencee || !cellule.empty()) ligne.push_back(std::move(cellule));
            lignes.push_back(std::move(ligne));
            ligne.clear();
            cellule.clear();
            commencee = false;
        } else {
            cellule += c;
        }
    }
    // A last row without a line break is still pending here; after a final break nothing is, so no
    // extra row appears.
    if (commencee || !cellule.empty()) {
        ligne.push_back(std::move(cellule));
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

}  // namespace rapports

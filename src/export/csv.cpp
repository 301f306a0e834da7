#include "export/csv.h"

namespace rapports {

std::string cellule_csv(std::string_view valeur) {
    if (valeur.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(valeur);
    std::string cellule = "\"";
    for (const char c : valeur) {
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

}  // namespace rapports

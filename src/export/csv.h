#pragma once

#include <string>
#include <string_view>
#include <vector>

// CSV cells and rows as spreadsheets read them: comma separator, minimal quoting, CR LF.
namespace rapports {

// The cell as written: enclosed in double quotes only when it holds a comma, a double quote,
// a carriage return or a line feed, with every inner double quote doubled.
std::string cellule_csv(std::string_view valeur);

// The cells joined by commas, ended by CR LF; a row without cells is a bare CR LF.
std::string ligne_csv(const std::vector<std::string>& cellules);

// The rows of a CSV text as ligne_csv writes them (and as spreadsheets save them): quoted cells
// may hold commas, doubled quotes and line breaks; rows end with CR LF or LF. A byte-order
// mark at the start is skipped.
std::vector<std::vector<std::string>> lire_lignes_csv(std::string_view texte);

}  // namespace rapports

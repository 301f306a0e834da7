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

}  // namespace rapports

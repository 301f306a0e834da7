#pragma once

#include <string>

namespace cli {

// A text as a JSON string token: quoted, escaped, raw UTF-8 (invalid bytes replaced).
std::string texte_json(const std::string& texte);

}  // namespace cli

#pragma once

#include <stdexcept>
#include <string>

namespace moteur {

// The one error type of the core: it carries a French text that a window can show as it is.
// For a missing key or name, the text is that name between single quotes ("'groupes'").
class Erreur : public std::runtime_error {
  public:
    explicit Erreur(const std::string& message) : std::runtime_error(message) {}
};

// "'nom'": how a missing key or name is reported.
inline std::string entre_guillemets(const std::string& nom) { return "'" + nom + "'"; }

}  // namespace moteur

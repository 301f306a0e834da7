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

// A job stopped at the user's request (LimitesComptage::arret): not a failure, so it is not an
// Erreur and is never shown as one.
class Annulation : public std::exception {
  public:
    const char* what() const noexcept override { return "annulé"; }
};

// "'nom'": how a missing key or name is reported.
inline std::string entre_guillemets(const std::string& nom) { return "'" + nom + "'"; }

}  // namespace moteur

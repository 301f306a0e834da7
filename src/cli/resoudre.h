#pragma once

#include <ostream>

#include "cli/arguments.h"

namespace cli {

// `resoudre`: prepares the search from the document, runs it and writes the solutions.
// Returns the exit code; failures are written to `erreurs`.
int resoudre(const OptionsResoudre& options, std::ostream& sortie, std::ostream& erreurs);

}  // namespace cli

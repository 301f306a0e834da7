#pragma once

#include <cstdint>

namespace moteur {

// Provisional: the exact count type arrives with the arbitrary-precision counts.
using Nombre = std::uint64_t;

}  // namespace moteur

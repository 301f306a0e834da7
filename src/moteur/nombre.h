#pragma once

#include <gmpxx.h>

namespace moteur {

// An exact whole number of any size: the number of solutions of a search and the index of one
// of them. A large department has far more than 2^64 solutions. Printed by nombres::entier.
using Nombre = mpz_class;

}  // namespace moteur

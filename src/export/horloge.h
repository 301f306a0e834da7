#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace rapports {

// Where the reports take the local date and time from. The program uses the system clock;
// tests pass a clock that always gives the same moment, so reports and names are reproducible.
using Horloge = std::function<std::tm()>;

// The local time of the system, read at each call.
Horloge horloge_systeme();

// A clock stopped at `moment`.
Horloge horloge_fixe(const std::tm& moment);

// `moment` formatted with strftime's `format` ("%d/%m/%Y %H:%M:%S").
std::string formater_moment(const std::tm& moment, const char* format);

}  // namespace rapports

// The reason a file-system call failed, in German words for the console: the one table of
// errno values the program names, each with the system's own text kept in parentheses.
#pragma once

#include <string>

namespace weissenberg {

// "kein Platz mehr auf dem Datentraeger (No space left on device)" for ENOSPC; a value the
// table does not hold gives the system's text alone.
std::string fileErrorText(int errorNumber);

}  // namespace weissenberg

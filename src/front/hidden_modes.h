// The restricted command-line functions: /ENCODE reads a base-36 string and
// prints its decimal value, /DECODE the reverse, /SHOWCODE prints the access
// code. They answer only when TARVIK holds the access code.
#pragma once

#include <string>

#include "convert/convert.h"
#include "front/console.h"

namespace tessarin {

// Returns when cmd does not begin with "/" or the given code is blank, and the
// dialogue goes on; on every other path it ends the program. `expected` is
// the access code in force. The answer of /ENCODE and /DECODE is read into
// answers.Num.
void HandleCommandLine(Console& console, const std::string& cmd, const std::string& expected,
                       Answers& answers);

}  // namespace tessarin

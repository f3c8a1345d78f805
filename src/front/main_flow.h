// The program's dialogue, start to end: the title screen, the command line's
// chance at a restricted function, the three questions (each asked again until
// its answer is valid), the conversion and the coloured result line.
#pragma once

#include "front/console.h"

namespace tessarin {

[[noreturn]] void RunProgram(Console& console, int argc, const char* const* argv);

}  // namespace tessarin

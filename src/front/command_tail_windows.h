// Shared by the Windows command tail and its tests.
#pragma once

#include <string_view>

namespace tessarin {

// What follows the program's name in a command line as the process got it:
// the name runs to the closing quote when it opens with one, otherwise to the
// first blank or tab; the rest, its separator included, is the tail as typed.
std::wstring_view TailAfterProgramName(std::wstring_view line);

}  // namespace tessarin

// The command tail: the text after the program's name, as the dialogue reads it.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// The text after the program's name on the command line, leading blanks
// removed, a to z upper-cased; trailing blanks stay. Where the platform keeps
// the command line as typed (Windows), it is read from there and the
// arguments go unused; elsewhere the arguments after the program's name are
// joined by single blanks.
std::string CommandTail(int argc, const char* const* argv);

// The tail rule on the text after the program's name.
std::string CommandTailOf(std::string_view typed);

}  // namespace tessarin

// The command tail and upper-casing: the two text operations of the console.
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

// text with a to z turned into A to Z; every other byte stays.
std::string UpperCase(std::string text);

}  // namespace tessarin

// The command tail and upper-casing: the two text operations of the console.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// The arguments after the program's name joined by single blanks, leading
// blanks removed, a to z upper-cased; trailing blanks stay.
std::string CommandTail(int argc, const char* const* argv);

// A copy of text with a to z turned into A to Z; every other byte stays.
std::string UpperCase(std::string_view text);

}  // namespace tessarin

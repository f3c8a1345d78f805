// The access code of the restricted command-line functions: the code the
// user gives (the first line of TARVIK) and the code the program expects
// (TESSARIN_ACCESS_CODE, or the default). Read from the environment directly:
// no command interpreter and no file is involved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

inline constexpr std::string_view kDefaultAccessCode = "519067134";

// The value's first line (up to a CR or LF) without the blanks at its ends;
// nothing when the variable is unset.
std::optional<std::string> CodeLine(const char* value);

// The expected code: the setting when it is set and not empty, else the default.
std::string AccessCode(const char* setting);

// Compares in time that depends only on the lengths, so that timing tells
// nothing of how much of a guess was right.
bool CodesMatch(std::string_view given, std::string_view expected);

}  // namespace tessarin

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

// The variable of the environment that holds the code the user gives.
inline constexpr char kCodeVariable[] = "TARVIK";

// The value's first line (up to a CR or LF) without the blanks at its ends;
// nothing when the variable is unset.
std::optional<std::string> CodeLine(const char* value);

inline constexpr char kAccessCodeSetting[] = "TESSARIN_ACCESS_CODE";

// The expected code: the setting in the form of a code line (CodeLine), or
// the default when the setting is unset or empty. `problem` says, in words
// that name the setting, why the code cannot be used (a blank first line, a
// control character in it, or more characters than a text holds); empty when
// it can.
struct ExpectedCode {
  std::string code;
  std::string problem;
};
ExpectedCode AccessCode(const char* setting);

// Compares in time that depends only on the lengths, so that timing tells
// nothing of how much of a guess was right.
bool CodesMatch(std::string_view given, std::string_view expected);

}  // namespace tessarin

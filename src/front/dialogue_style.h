// How the dialogue looks: its colours by role, and the coloured result line
// that the main flow and the restricted functions both end with. Which
// palette colour shows what is said here once, so that changing one role's
// colour is one line.
#pragma once

#include <initializer_list>
#include <string_view>

#include "front/console.h"

namespace tessarin {

inline constexpr int kPlainColor = kLightGrey;  // prompts and the text between answers
inline constexpr int kScreenBackground = kBlack;
inline constexpr int kTitleColor = kLightCyan;  // the two title lines, on their own background
inline constexpr int kTitleBackground = kLightBlue;
inline constexpr int kNumberColor = kLightBlue;  // the number to convert, typed and shown
inline constexpr int kBaseColor = kLightGreen;   // the number's base
inline constexpr int kTargetBaseColor = kYellow;
inline constexpr int kResultColor = kLightRed;

struct ColoredText {
  int color;
  std::string_view text;
};

// Prints `said` piece by piece, each in its colour, then `result` in the
// result's colour and a full stop in plain text, and ends the line.
void PrintResultLine(Console& console, std::initializer_list<ColoredText> said,
                     std::string_view result);

}  // namespace tessarin

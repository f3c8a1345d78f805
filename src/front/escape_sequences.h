// Every escape sequence the program sends to a terminal, in one place: the
// screen writer's colours and their reset, and the line editor's cursor moves
// and erase. Each is a control sequence: ESC [, decimal parameters joined by
// ';', and a final byte. The Windows console is drawn on by interpreting
// exactly these (console_screen_windows), so a sequence added here needs a
// case there.
#pragma once

#include <string>
#include <string_view>

namespace tessarin::escape {

inline constexpr char kEscape = '\x1b';
inline constexpr std::string_view kIntroducer = "\x1b[";

// Final bytes.
inline constexpr char kRendition = 'm';     // colours: the parameters below
inline constexpr char kCursorUp = 'A';      // by the count, in rows
inline constexpr char kCursorDown = 'B';    // by the count, in rows
inline constexpr char kCursorColumn = 'G';  // to the column given (1 is the first)
inline constexpr char kEraseBelow = 'J';    // from the cursor to the end of the screen

// Rendition parameters. The colours are ANSI colours 0 to 7 added to a base.
inline constexpr int kResetAll = 0;
inline constexpr int kBlink = 5;
inline constexpr int kForeground = 30;
inline constexpr int kBrightForeground = 90;
inline constexpr int kBackground = 40;

// Back to the terminal's own attributes. Written out whole, so that a signal
// handler can send it without building it.
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kEraseToEnd = "\x1b[J";

// ESC [ count final: a cursor move by or to `count`.
inline std::string Sequence(int count, char final) {
  std::string sequence(kIntroducer);
  sequence += std::to_string(count);
  sequence += final;
  return sequence;
}

}  // namespace tessarin::escape

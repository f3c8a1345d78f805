// Shared by the Windows units only: the screen writer's bytes drawn on a
// console screen buffer with the console's own functions, so that every
// console shows them alike, with or without virtual terminal processing.
#pragma once

#include <windows.h>

#include <string_view>

namespace tessarin {

// The attributes after a rendition sequence "ESC [ params m" as the screen
// writer sends them (escape_sequences.h), from `current`: 0 resets to `found`,
// 30-37 and 90-97 set the foreground, 40-47 the background. So ColorSequence(f, b)
// gives (b mod 8) * 16 + (f mod 16): the palette numbers are the attributes.
// The console cannot blink, so 5 changes nothing.
WORD AttributesAfter(std::string_view sequence, WORD current, WORD found);

class ConsoleScreen {
 public:
  // `found`: the attributes a reset goes back to.
  ConsoleScreen(HANDLE handle, WORD found) : handle_(handle), found_(found) {}

  // Text at the cursor, a line end for each line feed, the bell, and the
  // escape sequences the program sends (all listed in escape_sequences.h):
  // colours (set with SetConsoleTextAttribute), cursor up and down, the
  // column, and erase below; and CR. After a character in the last column the cursor waits there as
  // on a terminal: the next character goes to the next line first, and a
  // line end moves down one line only. False when a write failed.
  bool Write(std::string_view bytes);

 private:
  enum class Edge { kNone, kWaiting, kWrapped };

  bool Text(std::string_view text);
  void Sequence(std::string_view sequence);
  bool LineEnd();
  // Puts the cursor where a terminal's would stand (in the last column)
  // when the console has already moved it on to the next line.
  void SettleEdge();
  void MoveTo(int column, int row);

  HANDLE handle_;
  WORD found_;
  // After the last column: kWaiting, the console left its cursor there;
  // kWrapped, it moved it to the start of the next line at once.
  Edge edge_ = Edge::kNone;
};

}  // namespace tessarin

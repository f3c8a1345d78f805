/*
 * Draws a stream of text, control bytes and escape sequences on a console screen buffer. Write
 * cuts the stream at its special bytes and hands plain runs to Text, line feeds to LineEnd and
 * escape sequences to Sequence. They share edge_, which Text sets after filling a row to its last
 * column; the next text, line end, carriage return or cursor sequence uses it up, while a colour
 * or the bell leaves it. Cursor position and buffer size are asked of the console when needed, not
 * kept.
 */
#include "front/console_screen_windows.h"

#include <algorithm>

#include "front/escape_sequences.h"
#include "front/screen.h"

namespace tessarin {

namespace {

// The closing zero ends the list for find_first_of, which takes it as a C string; a zero byte in
// the stream is therefore not special.
constexpr char kSpecialBytes[] = {'\a', '\r', '\n', escape::kEscape, '\0'};

bool Info(HANDLE handle, CONSOLE_SCREEN_BUFFER_INFO& info) {
  return GetConsoleScreenBufferInfo(handle, &info) != 0;
}

// The length of the sequence ESC [ params final at the start of `bytes`, or
// 0 when it is not one (then the Esc is written as text).
std::size_t SequenceLength(std::string_view bytes) {
  if (bytes.size() < 3 || !bytes.starts_with(escape::kIntroducer)) return 0;
  // Bytes 0x20 to 0x3F may precede the final byte, so ESC [ 1 2 G gives 5.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x40 && byte <= 0x7e) return i + 1;
    if (byte < 0x20 || byte > 0x3f) return 0;
  }
  // No final byte came: a sequence must arrive whole in one Write call to be obeyed.
  return 0;
}

// Absent digits give 0, which Sequence raises to 1.
int Count(std::string_view params) {
  int count = 0;
  for (char c : params) {
    if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
  }
  return count;
}

}  // namespace

WORD AttributesAfter(std::string_view sequence, WORD current, WORD found) {
  // The screen writer made the ANSI indexes from the palette by swapping red
  // and blue, and the same swap turns them back.
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  WORD attributes = current;
  int value = 0;
  // Runs one step past the end so that the last parameter is applied too. With found 0x07, "0;91"
  // gives first 0x07, then 0x0C; empty params count as a single 0.
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i < params.size() && params[i] != ';') {
      value = value * 10 + (params[i] - '0');
      continue;
    }
    if (value == escape::kResetAll) {
      attributes = found;
    } else if (value >= escape::kForeground && value < escape::kForeground + 8) {
      attributes =
          static_cast<WORD>((attributes & 0xF0) | AnsiColorOf(value - escape::kForeground));
    } else if (value >= escape::kBrightForeground && value < escape::kBrightForeground + 8) {
      attributes = static_cast<WORD>((attributes & 0xF0) |
                                     (8 + AnsiColorOf(value - escape::kBrightForeground)));
    } else if (value >= escape::kBackground && value < escape::kBackground + 8) {
      // The high four bits hold the background, so 44 (ANSI blue, palette 1) sets them to 0x10 and
      // keeps the foreground.
      attributes =
          static_cast<WORD>((attributes & 0x0F) | AnsiColorOf(value - escape::kBackground) << 4);
    }
    value = 0;
  }
  return attributes;
}

bool ConsoleScreen::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t special = bytes.find_first_of(kSpecialBytes);
    if (!Text(bytes.substr(0, special))) return false;
    if (special == std::string_view::npos) break;
    bytes.remove_prefix(special);
    if (bytes[0] == '\a') {
      DWORD written = 0;
      WriteConsoleA(handle_, "\a", 1, &written, nullptr);  // rings, moves nothing
      bytes.remove_prefix(1);
    } else if (bytes[0] == '\n') {
      if (!LineEnd()) return false;
      bytes.remove_prefix(1);
    } else if (bytes[0] == '\r') {
      // Must come before the position is read, or a wrapped cursor would return to the start of
      // the row below the one just filled.
      SettleEdge();
      CONSOLE_SCREEN_BUFFER_INFO info;
      if (Info(handle_, info)) MoveTo(0, info.dwCursorPosition.Y);
      bytes.remove_prefix(1);
    } else if (const std::size_t length = SequenceLength(bytes); length != 0) {
      Sequence(bytes.substr(0, length));
      bytes.remove_prefix(length);
    } else {
      // Only an Esc that starts no sequence gets here; drawing that one byte keeps the loop
      // moving.
      if (!Text(bytes.substr(0, 1))) return false;
      bytes.remove_prefix(1);
    }
  }
  return true;
}

// Written a row's rest at a time, so that reaching the last column is seen.
bool ConsoleScreen::Text(std::string_view text) {
  while (!text.empty()) {
    // After kWrapped the cursor already stands on the next row, so only kWaiting needs a line end
    // first.
    if (edge_ == Edge::kWaiting && !LineEnd()) return false;
    edge_ = Edge::kNone;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!Info(handle_, info)) return false;
    const std::size_t room =
        static_cast<std::size_t>(std::max(1, info.dwSize.X - info.dwCursorPosition.X));
    const std::string_view piece = text.substr(0, room);
    DWORD written = 0;
    // A write that reports success but takes nothing counts as failed, since the loop would
    // otherwise never end.
    if (!WriteConsoleA(handle_, piece.data(), static_cast<DWORD>(piece.size()), &written,
                       nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
    // Only a piece that filled the row can leave an edge; where the cursor went then tells the two
    // kinds apart.
    if (written == room && Info(handle_, info)) {
      edge_ = info.dwCursorPosition.X == 0 ? Edge::kWrapped : Edge::kWaiting;
    }
  }
  return true;
}

bool ConsoleScreen::LineEnd() {
  const Edge edge = edge_;
  edge_ = Edge::kNone;
  if (edge == Edge::kWrapped) return true;  // the console has moved down already
  DWORD written = 0;
  return WriteConsoleA(handle_, "\r\n", 2, &written, nullptr) != 0;
}

// With 80 columns, a cursor wrapped to column 0 of row 11 goes back to column 79 of row 10. After
// kWaiting it is already in place, and only the mark is cleared.
void ConsoleScreen::SettleEdge() {
  const Edge edge = edge_;
  edge_ = Edge::kNone;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (edge != Edge::kWrapped || !Info(handle_, info)) return;
  MoveTo(info.dwSize.X - 1, std::max(0, info.dwCursorPosition.Y - 1));
}

void ConsoleScreen::MoveTo(int column, int row) {
  SetConsoleCursorPosition(handle_, COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)});
}

void ConsoleScreen::Sequence(std::string_view sequence) {
  const char final = sequence.back();
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (final == escape::kRendition) {
    // A colour keeps the edge: the next character still starts the next line.
    if (Info(handle_, info)) {
      SetConsoleTextAttribute(handle_, AttributesAfter(sequence, info.wAttributes, found_));
    }
    return;
  }
  // Settled before Info, so that the column and row read below are those a terminal would count
  // from.
  SettleEdge();
  if (!Info(handle_, info)) return;
  const int column = info.dwCursorPosition.X;
  const int row = info.dwCursorPosition.Y;
  const int count = std::max(1, Count(params));
  switch (final) {
    case escape::kCursorUp:
      MoveTo(column, std::max(0, row - count));
      break;
    case escape::kCursorDown:
      MoveTo(column, std::min<int>(info.dwSize.Y - 1, row + count));
      break;
    case escape::kCursorColumn:
      // The sequence counts columns from 1 and the console from 0.
      MoveTo(std::min<int>(info.dwSize.X - 1, count - 1), row);
      break;
    case escape::kEraseBelow: {
      // Below the cursor to the bottom of the window, in the current colours.
      const int lastRow = std::max<int>(info.srWindow.Bottom, row);
      // From column 10 with 80 columns and two rows left this is 2 * 80 - 10 = 150 cells. The
      // fills leave the cursor where it is.
      const DWORD cells = static_cast<DWORD>((lastRow - row + 1) * info.dwSize.X - column);
      DWORD done = 0;
      FillConsoleOutputCharacterA(handle_, ' ', cells, info.dwCursorPosition, &done);
      FillConsoleOutputAttribute(handle_, info.wAttributes, cells, info.dwCursorPosition, &done);
      break;
    }
    default:
      break;  // no other sequence is sent (escape_sequences.h)
  }
}

}  // namespace tessarin

// The line editor as plain code: the typed line, the cursor and the insert
// toggle, changed key by key, and the bytes that redraw the line on a screen
// that wraps. The terminal I/O around it lives in the console.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "front/keys.h"

namespace tessarin {

inline constexpr std::size_t kMaxTypedLength = 255;
inline constexpr std::size_t kTabStop = 8;

enum class EditResult {
  kChanged,  // redraw
  kUnchanged,
  kBell,        // the key is refused
  kDone,        // Enter
  kBreak,       // Ctrl+C
  kEndOfInput,  // Ctrl+D on an empty line
  kSuspend,     // Ctrl+Z
};

class LineEditor {
 public:
  EditResult Apply(const KeyPress& press);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool inserting() const { return inserting_; }

 private:
  EditResult Type(char character);
  EditResult InsertBlanks(std::size_t count);
  EditResult MoveTo(std::size_t position);
  EditResult Erase(std::size_t from, std::size_t count);

  std::string text_;
  std::size_t cursor_ = 0;
  bool inserting_ = false;
};

// Where character `index` of the typed line stands when the line starts
// after `prefix` cells of a screen row `width` wide: row from the first row
// of the prefix (0 up), column from 1.
struct CellPosition {
  int row;
  int column;
};
CellPosition PositionOf(int prefix, int width, std::size_t index);

// The row, counted like PositionOf, that a terminal which rewraps its rows on
// a resize leaves the cursor on, for a line of `length` characters last drawn
// `oldWidth` wide with the cursor at `cursor`, now `newWidth` wide. The rewrap
// keeps the cursor's place in the line; at the end of the line it keeps our
// own line break (drawn when the line ended on the last column), and without
// one it leaves the cursor waiting at the end of a row the line fills exactly.
int RowAfterRewrap(int prefix, int oldWidth, int newWidth, std::size_t cursor, std::size_t length);

// The bytes that redraw `text` (in `color`, which may be empty) after
// `prefix` cells, erase what an older, longer line left, and put the cursor
// at `cursor`. `cursor_row` is the row the terminal cursor is on now, counted
// like PositionOf, and is updated. One write of these bytes is one refresh.
std::string RedrawLine(std::string_view text, std::size_t cursor, int prefix, int width,
                       std::string_view color, int& cursorRow);

}  // namespace tessarin

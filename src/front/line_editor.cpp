/*
 * Turns key presses into edits of one line held in memory, and builds the escape bytes that show a
 * line on a screen that wraps. Apply changes the text and cursor and answers with a result telling
 * its caller whether to redraw, ring or finish; it writes nothing itself. The drawing functions
 * keep no state: the caller carries the cursor's row from one RedrawLine to the next, and after a
 * change of width takes it from RowAfterRewrap before drawing again.
 */
#include "front/line_editor.h"

#include "front/escape_sequences.h"

namespace tessarin {

namespace {

bool IsBlank(char c) {
  return c == ' ';
}

// Positive counts go up, negative ones down. Zero writes nothing, because terminals take a count
// of 0 as 1.
void MoveRows(int rows, std::string& out) {
  if (rows > 0) out += escape::Sequence(rows, escape::kCursorUp);
  if (rows < 0) out += escape::Sequence(-rows, escape::kCursorDown);
}

void MoveToColumn(int column, std::string& out) {
  out += '\r';
  if (column > 1) out += escape::Sequence(column, escape::kCursorColumn);
}

}  // namespace

EditResult LineEditor::Apply(const KeyPress& press) {
  switch (press.key) {
    case Key::kCharacter:
      return Type(press.character);
    case Key::kTab:
      // From cursor 5 this is 8 - 5 = 3 blanks and from cursor 8 a full 8, so the count is never
      // 0.
      return InsertBlanks(kTabStop - cursor_ % kTabStop);
    case Key::kLeft:
      return MoveTo(cursor_ > 0 ? cursor_ - 1 : 0);
    case Key::kRight:
      return MoveTo(cursor_ < text_.size() ? cursor_ + 1 : cursor_);
    case Key::kWordLeft: {
      // Blanks before the cursor go first, then the word: in "ab cd " the cursor moves from 6 to
      // 3.
      std::size_t at = cursor_;
      while (at > 0 && IsBlank(text_[at - 1])) --at;
      while (at > 0 && !IsBlank(text_[at - 1])) --at;
      return MoveTo(at);
    }
    case Key::kWordRight: {
      std::size_t at = cursor_;
      while (at < text_.size() && !IsBlank(text_[at])) ++at;
      while (at < text_.size() && IsBlank(text_[at])) ++at;
      return MoveTo(at);
    }
    case Key::kHome:
      return MoveTo(0);
    case Key::kEnd:
      return MoveTo(text_.size());
    case Key::kBackspace:
      if (cursor_ == 0) return EditResult::kUnchanged;
      --cursor_;
      return Erase(cursor_, 1);
    case Key::kDeleteOrEnd:
      if (text_.empty()) return EditResult::kEndOfInput;
      return Erase(cursor_, 1);
    case Key::kEndOfInput:
      return text_.empty() ? EditResult::kEndOfInput : EditResult::kBell;
    case Key::kDelete:
      return Erase(cursor_, 1);
    case Key::kDeleteToEnd:
      return Erase(cursor_, text_.size() - cursor_);
    case Key::kClearLine:
      text_.clear();
      cursor_ = 0;
      return EditResult::kChanged;
    case Key::kInsert:
      inserting_ = !inserting_;
      return EditResult::kUnchanged;
    case Key::kEnter:
      return EditResult::kDone;
    case Key::kBreak:
      return EditResult::kBreak;
    case Key::kSuspend:
      return EditResult::kSuspend;
    case Key::kUnknown:
      break;
  }
  return EditResult::kBell;
}

EditResult LineEditor::Type(char character) {
  // Overtyping leaves the length alone, so the limit below matters only when the line grows.
  if (!inserting_ && cursor_ < text_.size()) {
    text_[cursor_++] = character;
    return EditResult::kChanged;
  }
  if (text_.size() >= kMaxTypedLength) return EditResult::kBell;
  text_.insert(cursor_++, 1, character);
  return EditResult::kChanged;
}

EditResult LineEditor::InsertBlanks(std::size_t count) {
  // Refused whole, not cut short: 250 characters with the cursor at 248 would need 258.
  if (text_.size() + count > kMaxTypedLength) return EditResult::kBell;
  text_.insert(cursor_, count, ' ');
  cursor_ += count;
  return EditResult::kChanged;
}

EditResult LineEditor::MoveTo(std::size_t position) {
  inserting_ = false;  // a movement key ends inserting
  if (position == cursor_) return EditResult::kUnchanged;
  cursor_ = position;
  return EditResult::kChanged;
}

EditResult LineEditor::Erase(std::size_t from, std::size_t count) {
  if (from >= text_.size() || count == 0) return EditResult::kUnchanged;
  text_.erase(from, count);
  return EditResult::kChanged;
}

CellPosition PositionOf(int prefix, int width, std::size_t index) {
  long long offset = static_cast<long long>(prefix) + static_cast<long long>(index);
  // With prefix 10 and width 80, index 70 gives offset 80: row 1, column 1. The width must be
  // above 0.
  return {static_cast<int>(offset / width), static_cast<int>(offset % width) + 1};
}

int RowAfterRewrap(int prefix, int oldWidth, int newWidth, std::size_t cursor, std::size_t length) {
  const long long cells = static_cast<long long>(prefix) + static_cast<long long>(cursor);
  // A cursor on a character moves with it. Zero cells are caught here too, as the last formula
  // would give row -1.
  if (cursor < length || cells == 0) return PositionOf(prefix, newWidth, cursor).row;
  if (length > 0 && cells % oldWidth == 0) {
    // Rounded up: 80 cells drawn 80 wide fill rows 0 and 1 at width 60, so the cursor is on row 2.
    return static_cast<int>((cells + newWidth - 1) / newWidth);  // the row after our break
  }
  // 80 cells drawn 100 wide fill two rows of 40, and the cursor waits on row 1, where PositionOf
  // would say 2.
  return static_cast<int>(cells % newWidth == 0 ? cells / newWidth - 1 : cells / newWidth);
}

std::string RedrawLine(std::string_view text, std::size_t cursor, int prefix, int width,
                       std::string_view color, int& cursorRow) {
  std::string out;
  CellPosition start = PositionOf(prefix, width, 0);
  MoveRows(cursorRow - start.row, out);
  MoveToColumn(start.column, out);
  out += color;
  out += text;
  CellPosition end = PositionOf(prefix, width, text.size());
  // A line that ends on the last column leaves the terminal cursor waiting
  // there; our own line break puts it where the next character would go.
  if (!text.empty() && end.column == 1) out += "\r\n";
  // Has to come before the cursor moves back, or it would erase text just drawn.
  out += escape::kEraseToEnd;
  CellPosition at = PositionOf(prefix, width, cursor);
  MoveRows(end.row - at.row, out);
  MoveToColumn(at.column, out);
  cursorRow = at.row;
  return out;
}

}  // namespace tessarin

#include "front/line_reader.h"

#include <chrono>
#include <thread>

#include "front/line_editor.h"
#include "front/terminal.h"

namespace tessarin {

namespace {

constexpr std::chrono::milliseconds kKeyWaitPause{200};
// No resize for this long: the size has settled. Longer than the pause a
// terminal multiplexer may take between passing resizes on (250 ms in tmux),
// during which its screen is already rewrapped at a width not yet told.
constexpr int kResizeQuietMs = 300;

using terminal::Interrupts;
using terminal::Keys;
using terminal::TypingModes;

}  // namespace

void LineReader::Bell() {
  echo_.WriteRaw("\a");
  echo_.Flush();
}

bool LineReader::EndsOnLastColumn(std::size_t length) const {
  return length > 0 && PositionOf(prefix_, echo_.width(), length).column == 1;
}

void LineReader::Show(const LineEditor& editor, std::size_t cursor) {
  const std::string& text = editor.text();
  if (text == drawn_ && cursor == drawnCursor_) return;
  const bool appended = drawnCursor_ == drawn_.size() && cursor == text.size() &&
                        text.size() > drawn_.size() && text.starts_with(drawn_) &&
                        !EndsOnLastColumn(drawn_.size()) && !EndsOnLastColumn(text.size());
  if (!appended) {
    Redraw(editor, cursor);
    return;
  }
  echo_.ApplyColor();
  echo_.WriteRaw(std::string_view(text).substr(drawn_.size()));
  echo_.Flush();
  drawn_ = text;
  drawnCursor_ = cursor;
  cursorRow_ = PositionOf(prefix_, echo_.width(), cursor).row;
}

void LineReader::Redraw(const LineEditor& editor, std::size_t cursor) {
  echo_.ApplyColor();
  echo_.WriteRaw(
      RedrawLine(editor.text(), cursor, prefix_, echo_.width(), echo_.CurrentColor(), cursorRow_));
  echo_.Flush();
  drawn_ = editor.text();
  drawnCursor_ = cursor;
}

TypedLine LineReader::ReadInLineMode() {
  std::string typed;
  Keyboard::Typed got = Keyboard::Typed::kText;
  {
    TypingModes modes(Keys::kLineMode, Interrupts::kReported);
    do {
      got = keys_.NextTyped(typed);
    } while (got == Keyboard::Typed::kText && typed.back() != '\n');
  }
  if (got == Keyboard::Typed::kEnd) return {};
  if (got == Keyboard::Typed::kInterrupt) {
    echo_.WriteRaw("*Break*\n");
    echo_.SetColumn(1);
    keys_.Discard();
    return {TypedLine::Outcome::kBreak, {}};
  }
  typed.pop_back();
  echo_.SetColumn(1);  // the terminal echoed the line end
  std::string line;
  for (char c : typed) {
    std::size_t count = c == '\t' ? kTabStop - line.size() % kTabStop : 1;
    if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) continue;
    if (line.size() + count > kMaxTypedLength) {
      Bell();
      return {TypedLine::Outcome::kTooLong, {}};
    }
    line.append(count, c == '\t' ? ' ' : c);
  }
  return {TypedLine::Outcome::kLine, std::move(line)};
}

TypedLine LineReader::ReadEdited() {
  if (echo_.column() > echo_.width()) echo_.LineEnd();
  echo_.Flush();
  prefix_ = echo_.column() - 1;
  cursorRow_ = PositionOf(prefix_, echo_.width(), 0).row;
  drawn_.clear();
  drawnCursor_ = 0;
  resizesSeen_ = terminal::ResizeCount();
  TypedLine typed;
  {
    TypingModes modes(Keys::kRaw, Interrupts::kReported);
    if (!modes.raw()) return ReadInLineMode();
    typed = EditUntilDone();
  }
  if (typed.outcome != TypedLine::Outcome::kLine) return typed;
  CellPosition end = PositionOf(prefix_, echo_.width(), typed.text.size());
  if (!typed.text.empty() && end.column == 1) {
    // The redraw already broke the line at the last column: a line end
    // there moves down one line only, which has happened.
    echo_.SetColumn(1);
  } else {
    echo_.SetColumn(end.column);
    echo_.LineEnd();  // sent with whatever is printed next
  }
  return typed;
}

TypedLine LineReader::EditUntilDone() {
  LineEditor editor;
  for (;;) {
    if (terminal::ResizeCount() != resizesSeen_) {
      if (FollowResizes()) return Break(editor);
      Redraw(editor, editor.cursor());
    }
    // Keys pasted or typed ahead are shown once, after the last of them.
    if (!keys_.HasAhead()) Show(editor, editor.cursor());
    const KeyInput input = keys_.NextKey();
    if (input.kind == KeyInput::Kind::kEnd) return {};
    if (input.kind == KeyInput::Kind::kEvent) {
      if (input.event == terminal::Event::kInterrupt) return Break(editor);
      if (input.event == terminal::Event::kResumed) Redraw(editor, editor.cursor());
      continue;  // a resize is followed at the top
    }
    switch (editor.Apply(input.press)) {
      case EditResult::kChanged:
        break;
      case EditResult::kUnchanged:
        break;
      case EditResult::kBell:
        Bell();
        break;
      case EditResult::kBreak:
        return Break(editor);
      case EditResult::kEndOfInput:
        return {};
      case EditResult::kSuspend:
        terminal::Suspend();
        Redraw(editor, editor.cursor());
        break;
      case EditResult::kDone:
        Show(editor, editor.text().size());
        return {TypedLine::Outcome::kLine, editor.text()};
    }
  }
}

TypedLine LineReader::Break(const LineEditor& editor) {
  Show(editor, editor.text().size());
  echo_.WriteRaw("*Break*");
  echo_.Flush();
  keys_.Discard();
  return {TypedLine::Outcome::kBreak, {}};
}

// Resizes come in bursts while a window is dragged, and the terminal rewraps
// its rows at each: the line is drawn again only once none has come for a
// moment, at the width then, from where the last drawing left the cursor.
// True when an interrupt came meanwhile.
bool LineReader::FollowResizes() {
  bool interrupted = false;
  for (;;) {
    const terminal::Event event = terminal::WaitForEvent(kResizeQuietMs);
    if (event == terminal::Event::kNone) break;
    if (event == terminal::Event::kInterrupt) interrupted = true;
  }
  resizesSeen_ = terminal::ResizeCount();
  const int drawnWidth = echo_.width();
  echo_.SetWidth(terminal::WindowWidth(descriptors::Stream::kOutput));
  cursorRow_ = RowAfterRewrap(prefix_, drawnWidth, echo_.width(), drawnCursor_, drawn_.size());
  return interrupted;
}

void LineReader::WaitForKey() {
  std::this_thread::sleep_for(kKeyWaitPause);
  keys_.Discard();  // keys pressed before the message do not count
  TypingModes modes(Keys::kRaw, Interrupts::kEndTheProgram);
  if (!modes.raw()) return;
  while (keys_.NextKey().kind == KeyInput::Kind::kEvent) {
  }
}

}  // namespace tessarin

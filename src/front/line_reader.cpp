#include "front/line_reader.h"

#include <chrono>
#include <thread>

#include "front/line_editor.h"
#include "front/terminal.h"

namespace tessarin {

namespace {

constexpr std::chrono::milliseconds kKeyWaitPause{200};

using terminal::Interrupts;
using terminal::Keys;
using terminal::TypingModes;

}  // namespace

LineReader::LineReader(ScreenWriter& echo, descriptors::Stream widthOf, bool echoIsOutput)
    : echo_(echo), width_of_(widthOf), echo_is_output_(echoIsOutput) {}

void LineReader::Bell() {
  echo_.WriteRaw("\a");
  echo_.Flush();
}

void LineReader::Redraw(const LineEditor& editor, std::size_t cursor) {
  echo_.ApplyColor();
  echo_.WriteRaw(
      RedrawLine(editor.text(), cursor, prefix_, echo_.width(), echo_.CurrentColor(), cursor_row_));
  echo_.Flush();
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
  std::string line;
  bool refused = false;
  for (char c : typed) {
    std::size_t count = c == '\t' ? 8 - line.size() % 8 : 1;
    if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) continue;
    if (line.size() + count > kMaxTypedLength) {
      refused = true;
      continue;
    }
    line.append(count, c == '\t' ? ' ' : c);
  }
  if (refused) Bell();
  echo_.SetColumn(1);  // the terminal echoed the line end
  return {TypedLine::Outcome::kLine, std::move(line)};
}

TypedLine LineReader::ReadEdited() {
  if (echo_.column() > echo_.width()) echo_.LineEnd();
  echo_.Flush();
  prefix_ = echo_.column() - 1;
  cursor_row_ = PositionOf(prefix_, echo_.width(), 0).row;
  TypedLine typed;
  {
    TypingModes modes(Keys::kRaw, Interrupts::kReported);
    if (!modes.raw()) return ReadInLineMode();
    typed = EditUntilDone();
  }
  if (typed.outcome == TypedLine::Outcome::kBreak && !echo_is_output_) {
    echo_.WriteRaw("\n");  // the error stop's key wait is not there to end the line
    echo_.Flush();
  }
  if (typed.outcome != TypedLine::Outcome::kLine) return typed;
  CellPosition end = PositionOf(prefix_, echo_.width(), typed.text.size());
  if (!typed.text.empty() && end.column == 1) {
    // The redraw already broke the line at the last column: a line end
    // there moves down one line only, which has happened.
    echo_.SetColumn(1);
  } else {
    echo_.SetColumn(end.column);
    echo_.LineEnd();
  }
  echo_.Flush();
  return typed;
}

TypedLine LineReader::EditUntilDone() {
  LineEditor editor;
  for (;;) {
    const KeyInput input = keys_.NextKey();
    if (input.kind == KeyInput::Kind::kEnd) return {};
    EditResult result = EditResult::kUnchanged;
    if (input.kind == KeyInput::Kind::kEvent) {
      if (input.event == terminal::Event::kInterrupt) {
        result = EditResult::kBreak;
      } else {
        if (input.event == terminal::Event::kResized) {
          const int drawn_width = echo_.width();
          echo_.SetWidth(terminal::WindowWidth(width_of_));
          cursor_row_ = RowAfterRewrap(prefix_, drawn_width, echo_.width(), editor.cursor(),
                                       editor.text().size());
        }
        Redraw(editor, editor.cursor());
        continue;
      }
    } else {
      result = editor.Apply(input.press);
    }
    switch (result) {
      case EditResult::kChanged:
        Redraw(editor, editor.cursor());
        break;
      case EditResult::kUnchanged:
        break;
      case EditResult::kBell:
        Bell();
        break;
      case EditResult::kBreak:
        Redraw(editor, editor.text().size());
        echo_.WriteRaw("*Break*");
        echo_.Flush();
        keys_.Discard();
        return {TypedLine::Outcome::kBreak, {}};
      case EditResult::kEndOfInput:
        return {};
      case EditResult::kSuspend:
        terminal::Suspend();
        Redraw(editor, editor.cursor());
        break;
      case EditResult::kDone:
        Redraw(editor, editor.text().size());
        return {TypedLine::Outcome::kLine, editor.text()};
    }
  }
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

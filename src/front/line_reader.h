// Reading one typed line from the input's terminal: through the line editor
// (raw keys, the line redrawn as it changes), or in the terminal's own line
// mode under the editor's rules. It says what happened and leaves what
// follows (the item, the stop) to the console.
#pragma once

#include <string>

#include "front/descriptors.h"
#include "front/keys.h"
#include "front/line_editor.h"
#include "front/screen.h"

namespace tessarin {

struct TypedLine {
  enum class Outcome {
    kLine,     // text is the line, the line end already echoed
    kTooLong,  // in line mode, more than the editor would keep: refused with the bell
    kBreak,    // Ctrl+C: the line is discarded and "*Break*" shown
    kEnd,      // Ctrl+D on an empty line, or the end of the terminal's input
  };
  Outcome outcome = Outcome::kEnd;
  std::string text;
};

class LineReader {
 public:
  // `echo` writes on the input's terminal.
  explicit LineReader(ScreenWriter& echo) : echo_(echo) {}

  // The line editor, from the echo's column, when the echo is the program's
  // output (so that its column is known); in line mode when the terminal
  // cannot be put in raw mode.
  TypedLine ReadEdited();
  // The terminal's own line mode reads and echoes, so the screen shows what
  // was typed, wherever it stands; tabs are expanded and control bytes
  // dropped, and a line longer than the editor's limit is refused whole, since
  // the screen already shows all of it.
  TypedLine ReadInLineMode();
  // A short pause, the keys pressed before it dropped, then one key read
  // whole (the rest of its sequence with it), not echoed.
  void WaitForKey();

 private:
  TypedLine EditUntilDone();
  TypedLine Break(const LineEditor& editor);
  bool FollowResizes();
  // Shows the editor's line with the terminal cursor at `cursor`: when the
  // line only grew at its end, by writing the new characters, which moves the
  // cursor by no width of ours and so stays right while the terminal's width
  // is changing; otherwise by drawing it again from its start (Redraw).
  void Show(const LineEditor& editor, std::size_t cursor);
  void Redraw(const LineEditor& editor, std::size_t cursor);
  bool EndsOnLastColumn(std::size_t length) const;
  void Bell();

  ScreenWriter& echo_;
  Keyboard keys_;
  // The editor's own record of the echoed line: where it starts (the cells of
  // the prompt before it on its row), the row the terminal cursor is on, and
  // what was last drawn, at the echo's width.
  int prefix_ = 0;
  int cursorRow_ = 0;
  std::string drawn_;
  std::size_t drawnCursor_ = 0;
  int resizesSeen_ = 0;
};

}  // namespace tessarin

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
    kLine,   // text is the line, the line end already echoed
    kBreak,  // Ctrl+C: the line is discarded and "*Break*" shown
    kEnd,    // Ctrl+D on an empty line, or the end of the terminal's input
  };
  Outcome outcome = Outcome::kEnd;
  std::string text;
};

class LineReader {
 public:
  // `echo` writes on the input's terminal, whose width `widthOf` gives;
  // `echoIsOutput` says it is the program's output as well.
  LineReader(ScreenWriter& echo, descriptors::Stream widthOf, bool echoIsOutput);

  // The line editor, from the echo's column; in line mode when the terminal
  // cannot be put in raw mode.
  TypedLine ReadEdited();
  // The terminal's own line mode reads and echoes; the editor's limits are
  // applied to what it hands over.
  TypedLine ReadInLineMode();
  // A short pause, the keys pressed before it dropped, then one key read
  // whole (the rest of its sequence with it), not echoed.
  void WaitForKey();

 private:
  TypedLine EditUntilDone();
  void Redraw(const LineEditor& editor, std::size_t cursor);
  void Bell();

  ScreenWriter& echo_;
  descriptors::Stream width_of_;
  bool echo_is_output_;
  Keyboard keys_;
  // The editor's view of the echoed line.
  int prefix_ = 0;
  int cursor_row_ = 0;
};

}  // namespace tessarin

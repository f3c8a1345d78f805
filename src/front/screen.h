// The output side of the console as plain code: palette colours turned into
// SGR sequences, the line-fit rule, and the cursor's column, written into any
// byte sink. It knows nothing of terminals, so tests build it over a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarin {

// Where the console's bytes finally go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Told when the screen's attributes leave (true) or regain (false) their
  // defaults, so a signal can reset them.
  virtual void OnAttributes(bool /*changed*/) {}
};

// The ANSI colour (0 to 7) that shows PC palette colour (palette mod 8).
int AnsiColorOf(int palette);

// The SGR sequence that draws foreground 0 to 31 on background 0 to 15: a
// full reset first, so a blink or bright form left over never leaks in.
std::string ColorSequence(int foreground, int background);

// A text this long always starts on a line of its own, whatever room is left.
inline constexpr std::size_t kOwnLineLength = 256;

// The line-fit rule: a non-empty text printed from `column` (1 = first) of a
// line `width` wide first needs a line end when it has kOwnLineLength
// characters or more, or more than the columns left (none when the column is
// past the width).
bool NeedsLineEnd(std::size_t length, int column, int width);

inline constexpr int kDefaultWidth = 80;

class ScreenWriter {
 public:
  // `color`: colour sequences are sent. `wraps`: the sink is a screen that
  // wraps at the width; otherwise the column just counts on.
  ScreenWriter(ByteSink& sink, bool color, bool wraps);
  ~ScreenWriter() = default;
  ScreenWriter(const ScreenWriter&) = delete;
  ScreenWriter& operator=(const ScreenWriter&) = delete;

  // Raises "Illegal function call" for a foreground outside 0 to 31 or a
  // background outside 0 to 15.
  void SetColor(int foreground, int background);
  void SetForeground(int foreground) { SetColor(foreground, background_); }

  void PrintText(std::string_view text);
  void LineEnd();
  // Bytes that move no column of ours (cursor moves, the editor's echo).
  void WriteRaw(std::string_view bytes);
  // Sends the current colours if the screen does not have them yet.
  void ApplyColor();
  // Back to the terminal's own attributes, if we ever changed them.
  void ResetAttributes();
  void Flush();

  void SetWidth(int width);
  void SetColumn(int column) { column_ = column; }
  int width() const { return width_; }
  int column() const { return column_; }
  int background() const { return background_; }
  // The sequence for the current colours, or nothing when colour is off.
  std::string CurrentColor() const;

 private:
  void Put(std::string_view bytes);

  ByteSink& sink_;
  std::string buffer_;
  bool color_;
  bool wraps_;
  int width_ = kDefaultWidth;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool colorSent_ = false;      // the screen shows foreground_/background_
  bool attributesSet_ = false;  // some colour was ever sent
};

}  // namespace tessarin

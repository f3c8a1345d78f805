#include "front/screen.h"

#include <algorithm>

#include "base/stop.h"
#include "front/escape_sequences.h"

namespace tessarin {

namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::size_t kFlushAt = 8192;

}  // namespace

int AnsiColorOf(int palette) {
  return kAnsiOfPalette[palette % 8];
}

std::string ColorSequence(int foreground, int background) {
  std::string sequence(escape::kIntroducer);
  sequence += std::to_string(escape::kResetAll) + ';';
  if (foreground >= 16) sequence += std::to_string(escape::kBlink) + ';';
  int colour = foreground % 16;
  const int base = colour >= 8 ? escape::kBrightForeground : escape::kForeground;
  sequence += std::to_string(base + AnsiColorOf(colour));
  sequence += ';';
  sequence += std::to_string(escape::kBackground + AnsiColorOf(background % 8));
  sequence += escape::kRendition;
  return sequence;
}

bool NeedsLineEnd(std::size_t length, int column, int width) {
  if (length == 0 || column <= 1) return false;
  long long left = static_cast<long long>(width) - column + 1;
  return length >= kOwnLineLength || static_cast<long long>(length) > left;
}

ScreenWriter::ScreenWriter(ByteSink& sink, bool color, bool wraps)
    : sink_(sink), color_(color), wraps_(wraps) {
  // Room for everything up to a flush from the start: a buffer that grew by
  // doubling would copy what it holds into fresh memory at every step.
  buffer_.reserve(kFlushAt);
}

void ScreenWriter::SetColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    RaiseStop(kIllegalFunctionCall);
  }
  if (foreground != foreground_ || background != background_) colorSent_ = false;
  foreground_ = foreground;
  background_ = background;
}

void ScreenWriter::PrintText(std::string_view text) {
  // Waiting after the last column, the cursor still counts as in it.
  int column = wraps_ ? std::min(column_, width_) : column_;
  if (NeedsLineEnd(text.size(), column, width_)) LineEnd();
  if (text.empty()) return;
  ApplyColor();
  Put(text);
  if (!wraps_) {
    column_ += static_cast<int>(text.size());
    return;
  }
  // Column W+1 stands for the cursor waiting after the last column: the next
  // character first moves it to the start of the next line.
  long long start = column_ > width_ ? 0 : column_ - 1;
  long long last = (start + static_cast<long long>(text.size()) - 1) % width_;
  column_ = static_cast<int>(last) + 2;
}

void ScreenWriter::LineEnd() {
  ApplyColor();  // a scroll brings the new line in the current colours
  Put("\n");
  column_ = 1;
}

void ScreenWriter::WriteRaw(std::string_view bytes) {
  Put(bytes);
}

std::string ScreenWriter::CurrentColor() const {
  return color_ ? ColorSequence(foreground_, background_) : std::string();
}

void ScreenWriter::ApplyColor() {
  if (!color_ || colorSent_) return;
  if (!attributesSet_) sink_.OnAttributes(true);
  Put(ColorSequence(foreground_, background_));
  colorSent_ = true;
  attributesSet_ = true;
}

void ScreenWriter::ResetAttributes() {
  if (!attributesSet_) return;
  Put(escape::kResetAttributes);
  Flush();
  sink_.OnAttributes(false);
  attributesSet_ = false;
  colorSent_ = false;
}

void ScreenWriter::Flush() {
  if (buffer_.empty()) return;
  std::string bytes;
  bytes.swap(buffer_);
  sink_.Write(bytes);
  // The written bytes' storage serves again, unless the write put some of its own.
  if (buffer_.empty()) {
    bytes.clear();
    buffer_.swap(bytes);
  }
}

void ScreenWriter::SetWidth(int width) {
  width_ = width > 0 ? width : kDefaultWidth;
}

void ScreenWriter::Put(std::string_view bytes) {
  if (bytes.size() >= kFlushAt) {
    // A long text, such as a long answer or result, goes out as it stands:
    // copied into the buffer, it would only cost fresh memory and a pass.
    Flush();
    sink_.Write(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushAt) Flush();
}

}  // namespace tessarin

#include "front/line_source.h"

#include <string_view>

#include "base/stop.h"
#include "base/uninitialized.h"

namespace tessarin {

namespace {

// 4 KiB: a larger buffer, zero-filled when it is sized, costs a page fault per
// 4 KiB at start, a measurable share of a short run; a long piped line just
// takes a few more reads.
constexpr std::size_t kReadChunk = 4096;

}  // namespace

std::string LineSource::NextLine() {
  // The buffer is sized once: small reads (a slow pipe) cost no more than
  // their bytes. Nothing is stored in it before a read fills it.
  if (!buffer_) buffer_ = MakeUninitializedArray<char>(kReadChunk);
  std::string line;
  for (;;) {
    if (at_ == end_) {
      at_ = 0;
      end_ = source_.Read(buffer_.get(), kReadChunk);
      if (end_ == 0) {
        // A last line without its line feed is a line as it stands: only CR
        // LF is a line end, so a CR before the end stays.
        if (line.empty()) RaiseStop(kInputPastEndOfFile);
        CheckTextLength(line.size());
        return line;
      }
    }
    const std::string_view ahead(buffer_.get() + at_, end_ - at_);
    const std::size_t feed = ahead.find('\n');
    const std::size_t taken = feed == std::string_view::npos ? ahead.size() : feed;
    // A CR may still stand before the line feed, so one more is allowed here.
    if (line.size() + taken > kMaxText + 1) RaiseStop(kIllegalFunctionCall);
    // A line that runs past one read gets room for the longest line at once,
    // rather than being copied each time it outgrows its storage.
    if (feed == std::string_view::npos && line.empty()) line.reserve(kMaxText + 1);
    line.append(ahead.substr(0, taken));
    at_ += taken;
    if (feed != std::string_view::npos) {
      ++at_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  CheckTextLength(line.size());
  return line;
}

}  // namespace tessarin

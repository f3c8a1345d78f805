// Arbitrary bytes as redirected input, through the line source and the item
// rules, then the three answer tests. Every line must come out as the whole
// stream split at once says, the input must end in one of the two stops, and
// every item must follow the rules, stated without the parser's steps.
//
// Input: one byte choosing the read sizes, one byte that from 0xC0 up repeats
// the first half of the rest 512 times per step (so lines past the text limit
// are cheap to reach), then the bytes themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "convert/convert.h"
#include "front/console.h"
#include "front/item_parser.h"
#include "front/line_source.h"
#include "item_rules.h"

namespace tessarin {
namespace {

constexpr std::size_t kLongestStream = kMaxText + 8192;  // room to pass the limit

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "answer reader: %s\n", what);
  std::abort();
}

// Hands the stream out in reads of the given sizes, over and over.
class ChunkedSource final : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::vector<std::size_t> sizes)
      : bytes_(bytes), sizes_(std::move(sizes)) {}
  std::size_t Read(char* into, std::size_t size) override {
    std::size_t take =
        std::min<std::size_t>({size, sizes_[turn_++ % sizes_.size()], bytes_.size() - at_});
    bytes_.copy(into, take, at_);
    at_ += take;
    return take;
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> sizes_;
  std::size_t turn_ = 0;
  std::size_t at_ = 0;
};

struct Split {
  std::vector<std::string> lines;
  std::string_view stop;
};

// The lines of the whole stream: split at line feeds, a CR before the LF
// dropped; a line of more than kMaxText + 1 bytes stops before its end is
// sought; a last line without a line feed is a line as it stands (its CR
// kept), and the input then stops at its end.
Split SplitStream(std::string_view bytes) {
  Split split;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = bytes.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    if (stop - at > kMaxText + 1) {
      split.stop = kIllegalFunctionCall;
      return split;
    }
    if (end == std::string_view::npos && stop == at) {
      split.stop = kInputPastEndOfFile;
      return split;
    }
    std::string line(bytes.substr(at, stop - at));
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxText) {
      split.stop = kIllegalFunctionCall;
      return split;
    }
    split.lines.push_back(std::move(line));
    if (end == std::string_view::npos) {
      split.stop = kInputPastEndOfFile;
      return split;
    }
    at = end + 1;
  }
}

void CheckAnswerTests(const std::string& item) {
  Answers answers{UpperCase(item), item, item, "", 0};
  for (const char* key : {"Num", "Base", "ToBase"}) {
    int ok = 7;
    ValidateField(key, answers, ok);
    if (ok != 0 && ok != 1) Fail("an answer test left its flag neither 0 nor 1");
  }
}

void CheckStream(std::string_view bytes, std::vector<std::size_t> sizes) {
  const Split want = SplitStream(bytes);
  ChunkedSource source(bytes, std::move(sizes));
  LineSource lines(source);
  std::size_t count = 0;
  try {
    for (;;) {
      const std::string line = lines.NextLine();
      if (count >= want.lines.size()) Fail("a line past the stop");
      if (line != want.lines[count]) Fail("a line differs from the stream's split");
      ++count;
      const std::optional<std::string> item = ParseItem(line);
      if (item != test::ExpectedItem(line)) Fail("the item breaks the item rules");
      if (item) {
        if (item->size() > kMaxText) Fail("an item over the text limit");
        CheckAnswerTests(*item);
      }
    }
  } catch (const Stop& stop) {
    if (count != want.lines.size()) Fail("stopped before the last line");
    if (stop.message != want.stop) Fail("the wrong stop");
  }
}

}  // namespace
}  // namespace tessarin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t pattern = data[0];
  const std::size_t repeats = data[1] < 0xC0 ? 0 : (data[1] - 0xC0u + 1) * 512;
  const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view head = body.substr(0, body.size() / 2);
  std::string stream;
  for (std::size_t i = 0; i < repeats && stream.size() + head.size() <= tessarin::kLongestStream;
       ++i) {
    stream += head;
  }
  stream += body;
  // Read sizes: the whole buffer, single bytes, or a short cycle of small ones.
  std::vector<std::size_t> sizes;
  if (pattern < 64) {
    sizes = {std::size_t{1} << 20};
  } else if (pattern < 96) {
    sizes = {1};
  } else {
    sizes = {std::size_t{pattern % 7u + 1}, std::size_t{pattern % 13u + 1},
             std::size_t{pattern * 37u % 4099u + 1}};
  }
  tessarin::CheckStream(stream, std::move(sizes));
  return 0;
}

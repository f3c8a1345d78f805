// Redirected input cut into lines, from memory, in reads of every size: line
// ends, the text limit, the end of input, and an endless line that stops
// without being read to its end.
#include "front/line_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "case_names.h"

namespace tessarin {
namespace {

// Hands out `bytes` in reads of at most `chunk` bytes.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::size_t Read(char* into, std::size_t size) override {
    // The third bound makes every read after the last byte return 0, which marks the end of input.
    std::size_t take = std::min({size, chunk_, bytes_.size() - at_});
    bytes_.copy(into, take, at_);
    at_ += take;
    return take;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

// The same byte for ever; counts what it handed out.
class EndlessSource final : public ByteSource {
 public:
  // Fills the whole request and never writes a line feed, so only the text limit can end the line.
  std::size_t Read(char* into, std::size_t size) override {
    std::fill_n(into, size, 'x');
    given += size;
    return size;
  }
  std::size_t given = 0;
};

struct LinesCase {
  std::string name;
  std::string input;
  std::vector<std::string> lines;
  std::string_view stop;
};

using test::PrintTo;

// Reads lines until the stop; the lines read, then the stop's message.
std::vector<std::string> ReadAll(ByteSource& source, std::string_view& stop) {
  LineSource lines(source);
  std::vector<std::string> read;
  try {
    // Only an exception leaves this loop; lines read before the stop are kept and returned with
    // it.
    for (;;) read.push_back(lines.NextLine());
  } catch (const Stop& raised) {
    stop = raised.message;
  }
  return read;
}

class LineSourceTest : public testing::TestWithParam<LinesCase> {};

TEST_P(LineSourceTest, GivesTheLinesThenTheStop) {
  // Single bytes separate a CR from its LF and put every line across reads. The largest size
  // exceeds every input in the table, so a read is then bounded by the caller's buffer or by what
  // is left.
  for (std::size_t chunk :
       {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{1} << 20}) {
    SCOPED_TRACE("reads of " + std::to_string(chunk));
    // A source cannot be rewound, so each read size needs a new one.
    MemorySource source(GetParam().input, chunk);
    std::string_view stop;
    EXPECT_EQ(ReadAll(source, stop), GetParam().lines);
    EXPECT_EQ(stop, GetParam().stop);
  }
}

const std::string kLongest(kMaxText, '7');

// A CR is dropped only directly before a LF, and the limit applies to what remains. The longest
// line followed by CR and LF therefore fits, but followed by a CR and the end of input it is one
// character too long. Lines before an overlong one are still delivered. The NUL case gives its
// length explicitly because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Redirected, LineSourceTest,
    testing::ValuesIn(std::vector<LinesCase>{
        {"Empty", "", {}, kInputPastEndOfFile},
        {"LineFeeds", "a\n\nb\n", {"a", "", "b"}, kInputPastEndOfFile},
        {"CarriageReturnBeforeLineFeedDropped", "a\r\n\r\n", {"a", ""}, kInputPastEndOfFile},
        {"OnlyTheLastCarriageReturnDropped", "a\r\r\n", {"a\r"}, kInputPastEndOfFile},
        {"LoneCarriageReturnIsOrdinary", "a\rb\n", {"a\rb"}, kInputPastEndOfFile},
        {"NulAndHighBytesAreOrdinary",
         std::string("\0\xff\x80", 3) + "\n",
         {std::string("\0\xff\x80", 3)},
         kInputPastEndOfFile},
        {"NoFinalLineEnd", "a\nbc", {"a", "bc"}, kInputPastEndOfFile},
        {"CarriageReturnBeforeTheEndStays", "a\r\nb\r", {"a", "b\r"}, kInputPastEndOfFile},
        {"LongestLine", kLongest + "\n", {kLongest}, kInputPastEndOfFile},
        {"LongestLineWithCarriageReturn", kLongest + "\r\n", {kLongest}, kInputPastEndOfFile},
        {"OneOverTheLimit", "a\n" + kLongest + "7\n", {"a"}, kIllegalFunctionCall},
        {"OneOverTheLimitWithCarriageReturn", kLongest + "7\r\n", {}, kIllegalFunctionCall},
        {"LongestLineUnended", "a\n" + kLongest, {"a", kLongest}, kInputPastEndOfFile},
        {"OneOverTheLimitUnended", kLongest + "7", {}, kIllegalFunctionCall},
        {"LongestLineAndCarriageReturnUnended", kLongest + "\r", {}, kIllegalFunctionCall},
        {"FarOverTheLimitUnended", std::string(100000, '7'), {}, kIllegalFunctionCall},
    }),
    test::CaseName());

// The source has no end, so reading on to find one would hang. The bound leaves room for buffered
// reads past the limit but not for unlimited reading ahead.
TEST(LineSourceLimit, EndlessLineStopsSoonAfterTheLimit) {
  EndlessSource source;
  std::string_view stop;
  EXPECT_TRUE(ReadAll(source, stop).empty());
  EXPECT_EQ(stop, kIllegalFunctionCall);
  EXPECT_LE(source.given, 4 * kMaxText);
}

}  // namespace
}  // namespace tessarin

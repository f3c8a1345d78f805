// The conversion against the exact paper reference: for fuzzed numbers and
// base texts, ConvertNumber must give the reference's text, or the same stop,
// at its default cutoffs and under every set of cutoffs forced low, so that
// Karatsuba, Toom, the recursive division and Barrett steps meet the fuzzer.
//
// Input: a byte for each base, a byte of flags, then the number's bytes. A base
// byte below 0xF0 gives the base 2 + byte mod 35 (written with a leading zero
// when its flag is set); one of 0xF0 and up takes that many raw bytes, from the
// front of the number's, as the base text. With the raw flag the number is the
// bytes as they are; otherwise each byte is a symbol of the source base (a
// blank for bytes 0xF8 and up), in lower case when that flag is set.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/stop.h"
#include "convert/convert.h"
#include "convert/convert_number.h"
#include "cutoff_cases.h"
#include "reference/paper_conversion.h"

namespace tessarin {
namespace {

constexpr std::size_t kLongestNumber = 300;  // the reference costs the cube of this
constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
enum Flags : std::uint8_t {
  kBaseLeadingZero = 1,
  kToBaseLeadingZero = 2,
  kRawNumber = 4,
  kLowerCase = 8,
};

struct Outcome {
  std::string text;
  std::optional<std::string_view> stop;
  bool operator==(const Outcome&) const = default;
};

template <typename Convert>
Outcome Run(Convert convert, const std::string& num, const std::string& base,
            const std::string& toBase) {
  Outcome outcome;
  try {
    convert(num, base, toBase, outcome.text);
  } catch (const Stop& stop) {
    outcome.text.clear();
    outcome.stop = stop.message;
  }
  return outcome;
}

std::string BaseText(std::uint8_t selector, bool leadingZero, std::string_view& raw) {
  if (selector >= 0xF0) {
    const std::size_t length = std::min<std::size_t>(selector - 0xF0u, raw.size());
    std::string text(raw.substr(0, length));
    raw.remove_prefix(length);
    return text;
  }
  return (leadingZero ? "0" : "") + std::to_string(2 + selector % 35);
}

void Expect(const Outcome& fast, const Outcome& paper, const char* cutoffs, const std::string& num,
            const std::string& base, const std::string& toBase) {
  if (fast == paper) return;
  std::fprintf(stderr,
               "conversion (%s cutoffs): '%s' from base '%s' to base '%s': '%s' (%s) against "
               "'%s' (%s)\n",
               cutoffs, num.c_str(), base.c_str(), toBase.c_str(), fast.text.c_str(),
               fast.stop ? std::string(*fast.stop).c_str() : "no stop", paper.text.c_str(),
               paper.stop ? std::string(*paper.stop).c_str() : "no stop");
  std::abort();
}

}  // namespace
}  // namespace tessarin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  if (size < 3) return 0;
  const std::uint8_t flags = data[2];
  std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string base = BaseText(data[0], flags & kBaseLeadingZero, rest);
  const std::string toBase = BaseText(data[1], flags & kToBaseLeadingZero, rest);
  rest = rest.substr(0, kLongestNumber);
  std::string num(rest);
  if (!(flags & kRawNumber)) {
    const int radix = data[0] < 0xF0 ? 2 + data[0] % 35 : 36;
    for (char& c : num) {
      const auto byte = static_cast<unsigned char>(c);
      c = byte >= 0xF8 ? ' ' : kSymbols[byte % radix];
      if ((flags & kLowerCase) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  const Outcome paper = Run(ConvertOnPaper, num, base, toBase);
  Expect(Run(ConvertNumber, num, base, toBase), paper, "default", num, base, toBase);
  for (const oracle::CutoffCase& c : oracle::CutoffCases()) {
    const auto convert = [&c](const std::string& n, const std::string& b, const std::string& t,
                              std::string& r) { ConvertWithEngine(n, b, t, r, c.cutoffs); };
    Expect(Run(convert, num, base, toBase), paper, c.name.c_str(), num, base, toBase);
  }
  return 0;
}

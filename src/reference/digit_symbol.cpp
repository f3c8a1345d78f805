#include <string>

#include "base/stop.h"
#include "convert/symbols.h"
#include "reference/paper_conversion.h"

namespace tessarin {
namespace {

// A letter's value is its code less this: 'A' is 10.
constexpr int kLetterOffset = 'A' - 10;

// Reads a value text as a signed decimal number: leading blanks, an optional
// sign, then digits up to the first other character. Saturates far outside the
// byte range, which is all the caller needs to know.
long ReadDecimal(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 100000) value = 100000;
  }
  return negative ? -value : value;
}

}  // namespace

void DigitSymbol(const std::string& mode, const std::string& in, std::string& out) {
  if (mode == "Decimal") {
    if (in.empty()) RaiseStop(kIllegalFunctionCall);
    const char c = in[0];
    if (IsDigit(c)) {
      out = in;
      return;
    }
    const int upper = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    out = std::to_string(upper - kLetterOffset);
  } else if (mode == "Other Base") {
    if (in.size() == 1) {
      out = in;
      return;
    }
    const long code = ReadDecimal(in) + kLetterOffset;
    if (code < 0 || code > 255) RaiseStop(kIllegalFunctionCall);
    out = std::string(1, static_cast<char>(code));
  }
}

}  // namespace tessarin

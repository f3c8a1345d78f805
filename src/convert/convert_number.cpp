// ConvertNumber on the word engine: the symbols become digit values, the
// values a Natural, and the Natural the digits of the target base, in
// O(M(n) log n) rather than the paper method's n^3. The texts are the paper
// method's own. The one thing to carry over is the leading zeros of a decimal
// answer: the paper sum of value times power keeps the length of its longest
// term, and a leading '0' symbol's term is a row of zeros as long as the
// power base^(n - 1); every other term is no longer than the value itself.
#include "arith/radix.h"
#include "base/stop.h"
#include "convert/conversion_input.h"
#include "convert/convert.h"
#include "convert/fast_conversion.h"
#include "convert/symbols.h"

#include <algorithm>
#include <vector>

namespace tessarin {

std::size_t DecimalAnswerLength(unsigned base, std::size_t count, bool leadingZero,
                                std::size_t valueDigits) {
  std::size_t length = std::max<std::size_t>(valueDigits, 1);
  if (leadingZero) length = std::max(length, DigitCountOfPower(base, count - 1, 10));
  return length;
}

void ConvertWithEngine(const std::string& num, const std::string& base, const std::string& toBase,
                       std::string& result, const RadixCutoffs& cutoffs) {
  const ConversionInput input = CheckConversion(num, base, toBase);
  if (input.base == "10" && input.toBase == "10") {
    result = num;
    return;
  }
  const auto from = static_cast<unsigned>(BaseValue(input.base));
  const auto to = static_cast<unsigned>(BaseValue(input.toBase));
  const std::string& symbols = input.symbols;
  std::vector<DigitValue> digits(symbols.size());
  std::transform(symbols.begin(), symbols.end(), digits.begin(), SymbolValue);
  Natural value;
  DigitsToNatural(digits, from, value, cutoffs);
  NaturalToDigits(value, to, 0, digits, cutoffs);
  std::size_t length = digits.size();
  if (from != 10 && to == 10) {
    length = DecimalAnswerLength(from, symbols.size(), !symbols.empty() && symbols[0] == '0',
                                 digits.size());
  }
  CheckTextLength(length);
  std::string answer(length - digits.size(), '0');
  answer.resize(length);
  std::transform(digits.begin(), digits.end(),
                 answer.begin() + static_cast<std::ptrdiff_t>(length - digits.size()),
                 [](DigitValue d) { return kSymbols[d]; });
  result = std::move(answer);
}

void ConvertNumber(const std::string& num, const std::string& base, const std::string& toBase,
                   std::string& result) {
  ConvertWithEngine(num, base, toBase, result, RadixCutoffs{});
}

}  // namespace tessarin

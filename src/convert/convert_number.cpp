// ConvertNumber on the word engine: the symbols become digit values, the
// values a Natural, and the Natural the digits of the target base, in
// O(M(n) log n) rather than the paper method's n^3. The texts are the paper
// method's own. The one thing to carry over is the leading zeros of a decimal
// answer: the paper sum of value times power keeps the length of its longest
// term, and a leading '0' symbol's term is a row of zeros as long as the
// power base^(n - 1); every other term is no longer than the value itself.
//
// The number is read once (one pass checks and translates it) and the answer
// is written once, in the text that becomes the result: digit values first,
// turned into symbols in place.
#include "convert/convert_number.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/stop.h"
#include "base/uninitialized.h"
#include "convert/answer_check.h"
#include "convert/conversion_input.h"
#include "convert/convert.h"
#include "convert/fault_injection.h"
#include "convert/symbols.h"

namespace tessarin {

std::size_t DecimalAnswerLength(unsigned base, std::size_t count, bool leadingZero,
                                std::size_t valueDigits) {
  std::size_t length = std::max<std::size_t>(valueDigits, 1);
  if (leadingZero) length = std::max(length, DigitCountOfPower(base, count - 1, 10));
  return length;
}

NumberShape ReadNumber(std::string_view num, unsigned base, Natural& value,
                       const RadixCutoffs& cutoffs) {
  const auto digits = MakeUninitializedArray<DigitValue>(num.size());
  const std::size_t count = ReadSymbols(num, static_cast<int>(base), digits.get());
  DigitsToNatural({digits.get(), count}, base, value, cutoffs);
  return {count, count > 0 && digits[0] == 0};
}

void WriteNumber(const Natural& value, unsigned toBase, std::size_t width, std::string& result,
                 const RadixCutoffs& cutoffs) {
  std::string answer(std::max(DigitBound(value, toBase), width), '\0');
  auto* digits = reinterpret_cast<DigitValue*>(answer.data());
  const std::size_t count = WriteDigits(value, toBase, digits, cutoffs);
  const std::size_t length = std::max(count, width);
  CheckTextLength(length);
  if (length > count) {
    std::memmove(digits + (length - count), digits, count);
    std::memset(digits, 0, length - count);
  }
  answer.resize(length);
  for (char& c : answer) c = SymbolOf(static_cast<DigitValue>(c));
  result = std::move(answer);
}

void ConvertWithEngine(const std::string& num, const std::string& base, const std::string& toBase,
                       std::string& result, const RadixCutoffs& cutoffs) {
  const auto from = static_cast<unsigned>(CheckedBase(base));
  const auto to = static_cast<unsigned>(CheckedBase(toBase));
  if (from == 10 && to == 10) {  // checked, and passed on as it is
    const auto digits = MakeUninitializedArray<DigitValue>(num.size());
    ReadSymbols(num, 10, digits.get());
    result = num;
    return;
  }
  Natural value;
  const NumberShape shape = ReadNumber(num, from, value, cutoffs);
  // A decimal answer from another base is as long as the paper sum's longest
  // term; the value's own digits count the same for any other answer.
  const std::size_t width =
      from != 10 && to == 10 ? DecimalAnswerLength(from, shape.count, shape.leadingZero, 0) : 0;
  WriteNumber(value, to, width, result, cutoffs);
}

void ConvertNumber(const std::string& num, const std::string& base, const std::string& toBase,
                   std::string& result) {
  std::string answer;
  ConvertWithEngine(num, base, toBase, answer, RadixCutoffs{});
  // The engine has checked both bases by now.
  const auto to = static_cast<unsigned>(BaseValue(toBase));
  if constexpr (kFaultInjection) InjectFault(answer, to);
  CheckAnswer(num, static_cast<unsigned>(BaseValue(base)), answer, to);
  result = std::move(answer);
}

}  // namespace tessarin

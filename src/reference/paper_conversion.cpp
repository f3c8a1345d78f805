/*
 * Converts a number between bases the slow, exact way, on decimal digit strings. ConvertOnPaper
 * has the input checked first, then passes the symbols through a decimal text: IntoDecimal builds
 * it and OutOfDecimal takes it apart, each left out when its side is base 10 already.
 */
#include "reference/paper_conversion.h"

#include "base/stop.h"
#include "convert/conversion_input.h"
#include "convert/convert.h"
#include "reference/digits.h"

namespace tessarin {
namespace {

DigitString IntoDecimal(const std::string& symbols, const std::string& base) {
  DigitString sum = "0";
  DigitString value, power, product;
  const std::size_t n = symbols.size();
  // From the right, so n - i is the symbol's position: '1F' in base 16 adds 15 x 1, then 1 x 16,
  // giving 31.
  for (std::size_t i = n; i >= 1; --i) {
    DigitSymbol("Decimal", std::string(1, symbols[i - 1]), value);
    PowerDigits(base, std::to_string(n - i), power);
    MultiplyDigits(value, power, product);
    AddDigits(sum, product, sum);
  }
  return sum;
}

std::string OutOfDecimal(const DigitString& decimal, const std::string& toBase) {
  // Symbols come out from the right; they are gathered reversed and turned
  // round once at the end rather than each put in front of the answer.
  std::string reversed;
  DigitString dividend = decimal;
  DigitString quotient, remainder;
  // The body runs before the test, so "0" still yields a symbol. The quotient's normal form lets
  // the loop end on exactly "0".
  do {
    DivideDigits(dividend, toBase, quotient, remainder);
    DigitSymbol("Other Base", remainder, remainder);
    CheckTextLength(reversed.size() + remainder.size());
    reversed += remainder;
    dividend.swap(quotient);
  } while (dividend != "0");
  return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

void ConvertOnPaper(const std::string& num, const std::string& base, const std::string& toBase,
                    std::string& result) {
  const ConversionInput input = CheckConversion(num, base, toBase);
  if (input.base == "10" && input.toBase == "10") {
    result = num;
    return;
  }
  std::string working = input.symbols;
  if (input.base != "10") working = IntoDecimal(input.symbols, input.base);
  if (input.toBase != "10") working = OutOfDecimal(working, input.toBase);
  result = std::move(working);
}

}  // namespace tessarin

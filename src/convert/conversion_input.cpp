#include "convert/conversion_input.h"

#include "arith/stop.h"
#include "convert/symbols.h"

namespace tessarin {
namespace {

std::string CheckBase(const std::string& text) {
  const int value = BaseValue(text);
  if (!IsDigitsOnly(text) || value < 2 || value > 36) RaiseStop(kIllegalFunctionCall);
  return std::to_string(value);
}

}  // namespace

ConversionInput CheckConversion(const std::string& num, const std::string& base,
                                const std::string& toBase) {
  ConversionInput input{{}, CheckBase(base), CheckBase(toBase)};
  const int radix = BaseValue(input.base);
  input.symbols.reserve(num.size());
  for (char c : num) {
    if (c == ' ') continue;
    if (SymbolValue(c) >= radix) RaiseStop(kIllegalFunctionCall);
    input.symbols += c;
  }
  return input;
}

}  // namespace tessarin

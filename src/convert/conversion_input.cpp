#include "convert/conversion_input.h"

#include "base/stop.h"
#include "convert/symbols.h"

namespace tessarin {
namespace {

std::string CheckBase(const std::string& text) {
  if (!IsBaseText(text)) RaiseStop(kIllegalFunctionCall);
  return std::to_string(BaseValue(text));
}

}  // namespace

ConversionInput CheckConversion(const std::string& num, const std::string& base,
                                const std::string& toBase) {
  ConversionInput input{{}, CheckBase(base), CheckBase(toBase)};
  const int radix = BaseValue(input.base);
  // Written through a pointer: appending a character at a time costs several
  // times more, and a piped number may hold 32,767 of them.
  input.symbols.resize(num.size());
  char* out = input.symbols.data();
  for (char c : num) {
    if (c == ' ') continue;
    if (SymbolValue(c) >= radix) RaiseStop(kIllegalFunctionCall);
    *out++ = c;
  }
  input.symbols.resize(static_cast<std::size_t>(out - input.symbols.data()));
  return input;
}

}  // namespace tessarin

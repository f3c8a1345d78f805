#include "convert/conversion_input.h"

#include <algorithm>

#include "base/stop.h"
#include "convert/symbols.h"

namespace tessarin {

int CheckedBase(const std::string& text) {
  if (!IsBaseText(text)) RaiseStop(kIllegalFunctionCall);
  return BaseValue(text);
}

ConversionInput CheckConversion(const std::string& num, const std::string& base,
                                const std::string& toBase) {
  ConversionInput input{{}, std::to_string(CheckedBase(base)), std::to_string(CheckedBase(toBase))};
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

std::size_t ReadSymbols(std::string_view num, int base, std::uint8_t* values) {
  // Branch-free and without a table, so that the compiler can take many
  // characters a step; blanks, which are rare, are taken out afterwards.
  const auto radix = static_cast<std::uint8_t>(base);
  std::uint8_t bad = 0;
  std::uint8_t blanks = 0;
  for (std::size_t i = 0; i < num.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(num[i]);
    const std::uint8_t value = SymbolValueOf(c);
    const std::uint8_t blank = c == ' ';
    bad |= static_cast<std::uint8_t>(value >= radix) & static_cast<std::uint8_t>(blank ^ 1);
    blanks |= blank;
    values[i] = value;
  }
  if (bad) RaiseStop(kIllegalFunctionCall);
  if (!blanks) return num.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < num.size(); ++i) {
    values[count] = values[i];
    count += num[i] != ' ';
  }
  return count;
}

}  // namespace tessarin

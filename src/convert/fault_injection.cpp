/*
 * Searches outward from the middle of the answer and changes one symbol in place, only when the
 * variable is exactly "1".
 */
#include "convert/fault_injection.h"

#include <cstdlib>
#include <string_view>

#include "convert/symbols.h"

namespace tessarin {

void InjectFault(std::string& answer, unsigned base) {
  const char* asked = std::getenv("TESSARIN_INJECT_FAULT");
  if (asked == nullptr || std::string_view(asked) != "1") return;
  for (std::size_t distance = 0; distance <= answer.size(); ++distance) {
    // Once distance passes the middle, the unsigned subtraction wraps to a huge index, which the
    // size test rejects.
    for (const std::size_t i : {answer.size() / 2 + distance, answer.size() / 2 - distance}) {
      if (i >= answer.size() || answer[i] == ' ') continue;
      const unsigned value = SymbolValue(answer[i]);
      // In base 16, 'F' is 15 and becomes '0'.
      answer[i] = SymbolOf(static_cast<std::uint8_t>((value + 1) % base));
      return;
    }
  }
}

}  // namespace tessarin

#include "front/command_tail.h"

#include <algorithm>
#include <cstdint>

#include "base/stop.h"

namespace tessarin {

std::string CommandTailOf(std::string_view typed) {
  CheckTextLength(typed.size());
  typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
  return UpperCase(std::string(typed));
}

std::string UpperCase(std::string text) {
  // In place, without a branch, so that the compiler takes many characters a step.
  for (char& c : text) {
    const auto u = static_cast<std::uint8_t>(c);
    const auto lower = static_cast<std::uint8_t>(static_cast<std::uint8_t>(u - 'a') < 26u);
    c = static_cast<char>(u - static_cast<std::uint8_t>(lower << 5));
  }
  return text;
}

}  // namespace tessarin

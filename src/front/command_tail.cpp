#include "front/command_tail.h"

#include <algorithm>

#include "base/stop.h"

namespace tessarin {

std::string CommandTailOf(std::string_view typed) {
  CheckTextLength(typed.size());
  typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
  return UpperCase(typed);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace tessarin

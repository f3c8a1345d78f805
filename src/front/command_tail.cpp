#include "front/command_tail.h"

#include <algorithm>

#include "base/stop.h"

namespace tessarin {

std::string CommandTail(int argc, const char* const* argv) {
  std::size_t length = 0;
  for (int i = 1; i < argc; ++i) length += std::string_view(argv[i]).size() + (i > 1 ? 1 : 0);
  CheckTextLength(length);
  std::string tail;
  tail.reserve(length);
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  tail.erase(0, std::min(tail.find_first_not_of(' '), tail.size()));
  return UpperCase(tail);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace tessarin

#include "front/access_code.h"

namespace tessarin {

std::optional<std::string> CodeLine(const char* value) {
  if (value == nullptr) return std::nullopt;
  std::string_view line(value);
  line = line.substr(0, line.find_first_of("\r\n"));
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = line.find_last_not_of(' ');
  return std::string(line.substr(first, last - first + 1));
}

std::string AccessCode(const char* setting) {
  if (setting != nullptr && *setting != '\0') return setting;
  return std::string(kDefaultAccessCode);
}

bool CodesMatch(std::string_view given, std::string_view expected) {
  unsigned difference = given.size() != expected.size();
  const std::size_t length = given.size() > expected.size() ? given.size() : expected.size();
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char a = i < given.size() ? given[i] : 0;
    const unsigned char b = i < expected.size() ? expected[i] : 0;
    difference |= a ^ b;
  }
  return difference == 0;
}

}  // namespace tessarin

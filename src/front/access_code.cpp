#include "front/access_code.h"

#include <algorithm>

#include "base/stop.h"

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

ExpectedCode AccessCode(const char* setting) {
  std::string code = CodeLine(setting).value_or("");
  if (code.empty()) return {std::string(kDefaultAccessCode), {}};
  const std::string unusable = std::string(kAccessCodeSetting) + " is not a usable access code: ";
  const auto is_control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
  if (std::any_of(code.begin(), code.end(), is_control)) {
    return {{}, unusable + "it holds a control character"};
  }
  if (code.size() > kMaxText) return {{}, unusable + "it has more than 32,767 characters"};
  return {std::move(code), {}};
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

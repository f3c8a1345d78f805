#include "front/access_code.h"

#include <string_view>

#include "base/stop.h"

namespace tessarin {
namespace {

// Whether text holds a character that a terminal may take as a control: a C0
// byte or DEL; a C1 control written in UTF-8 (U+0080 to U+009F); or a byte
// from 0x80 to 0x9F outside a UTF-8 sequence, which a terminal of 8-bit
// controls reads as one (0x9B opens an escape sequence there).
bool HoldsControl(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = text[i];
    if (c < 0x20 || c == 0x7f) return true;
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                               : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xf0 && c <= 0xf4 ? 4
                                                        : 0;
    std::size_t follow = 1;
    while (length != 0 && follow < length && i + follow < text.size() &&
           (static_cast<unsigned char>(text[i + follow]) & 0xc0) == 0x80) {
      ++follow;
    }
    if (length != 0 && follow == length) {
      if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return true;
      i += length;
    } else {
      if (c <= 0x9f) return true;
      ++i;
    }
  }
  return false;
}

}  // namespace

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
  if (HoldsControl(code)) {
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

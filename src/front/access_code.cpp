#include "front/access_code.h"

#include <string>
#include <string_view>

#include "base/stop.h"

namespace tessarin {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when it starts with none: a lead byte, then the continuation bytes its
// range allows (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  }
  if (length == 0 || text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

// Whether text holds a character that a terminal may take as a control: a C0
// byte or DEL; a C1 control written in UTF-8 (U+0080 to U+009F); or a byte
// from 0x80 to 0x9F that is not inside a well-formed UTF-8 sequence, which a
// terminal of 8-bit controls reads as one (0x9B opens an escape sequence
// there).
bool HoldsControl(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0) {
      if (c <= 0x9f) return true;
      ++i;
      continue;
    }
    if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return true;
    i += length;
  }
  return false;
}

// 32767 as "32,767": the text limit as the messages write it.
std::string Grouped(std::size_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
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
  if (setting == nullptr || *setting == '\0') return {std::string(kDefaultAccessCode), {}};
  std::string code = CodeLine(setting).value_or("");
  const std::string unusable = std::string(kAccessCodeSetting) + " is not a usable access code: ";
  // Most likely a line break before the intended code: refused rather than
  // quietly opening with the published default.
  if (code.empty()) return {{}, unusable + "its first line is blank"};
  if (HoldsControl(code)) return {{}, unusable + "it holds a control character"};
  if (code.size() > kMaxText) {
    return {{}, unusable + "it has more than " + Grouped(kMaxText) + " characters"};
  }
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

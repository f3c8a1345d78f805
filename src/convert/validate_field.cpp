#include <cstdint>
#include <string>

#include "convert/convert.h"
#include "convert/symbols.h"

namespace tessarin {
namespace {

// The tests below combine their conditions with & and | rather than && and
// ||, take symbol values by arithmetic rather than from a table, and keep
// every value in a byte: a piped number mixes digits and letters at random, a
// branch per character would be mispredicted about half the time, and with
// byte lanes the compiler takes sixteen characters a step.
std::uint8_t IsSymbol(std::uint8_t c) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(c - '0') < 10u) |
         static_cast<std::uint8_t>(static_cast<std::uint8_t>(c - 'A') < 26u);
}

bool NumIsValid(const std::string& num) {
  std::uint8_t hasSymbol = 0;
  std::uint8_t other = 0;
  for (char ch : num) {
    const auto c = static_cast<std::uint8_t>(ch);
    const std::uint8_t symbol = IsSymbol(c);
    hasSymbol |= symbol;
    other |= static_cast<std::uint8_t>((symbol ^ 1u) & static_cast<std::uint8_t>(c != ' '));
  }
  return hasSymbol != 0 && other == 0;
}

// Every digit and letter of num must stand below the base; other characters
// (the blanks between digit groups) are passed over.
bool SymbolsFitBase(const std::string& num, int base) {
  const auto limit = static_cast<std::uint8_t>(base);
  std::uint8_t above = 0;
  for (char ch : num) {
    const auto c = static_cast<std::uint8_t>(ch);
    above |= static_cast<std::uint8_t>(IsSymbol(c) &
                                       static_cast<std::uint8_t>(SymbolValueOf(c) >= limit));
  }
  return above == 0;
}

}  // namespace

bool FitsDecimal(const std::string& num) {
  return SymbolsFitBase(num, 10);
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

void ValidateField(const std::string& fieldKey, const Answers& answers, int& ok) {
  ok = 0;
  if (fieldKey == "Num") {
    ok = NumIsValid(answers.Num);
  } else if (fieldKey == "Base") {
    ok = IsBaseText(answers.Base) && SymbolsFitBase(answers.Num, BaseValue(answers.Base));
  } else if (fieldKey == "ToBase") {
    // A Base that is no base text reads as kNoBase, which no valid ToBase equals.
    ok = IsBaseText(answers.ToBase) && BaseValue(answers.ToBase) != BaseValue(answers.Base);
  }
}

}  // namespace tessarin

#include "convert/convert.h"
#include "convert/symbols.h"

namespace tessarin {
namespace {

// The tests below combine their conditions with & and | rather than && and
// ||, and take symbol values by arithmetic rather than from a table: a piped
// number mixes digits and letters at random, a branch per character would be
// mispredicted about half the time, and with neither the compiler takes many
// characters a step.
unsigned IsSymbol(char c) {
  const auto u = static_cast<unsigned char>(c);
  return static_cast<unsigned>(static_cast<unsigned>(u - '0') < 10u) |
         static_cast<unsigned>(static_cast<unsigned>(u - 'A') < 26u);
}

bool NumIsValid(const std::string& num) {
  unsigned hasSymbol = 0;
  unsigned other = 0;
  for (char c : num) {
    const unsigned symbol = IsSymbol(c);
    hasSymbol |= symbol;
    other |= (symbol ^ 1u) & static_cast<unsigned>(c != ' ');
  }
  return hasSymbol != 0 && other == 0;
}

// Every digit and letter of num must stand below the base; other characters
// (the blanks between digit groups) are passed over.
bool SymbolsFitBase(const std::string& num, int base) {
  unsigned above = 0;
  for (char c : num) {
    const auto value = SymbolValueOf(static_cast<std::uint8_t>(c));
    above |= IsSymbol(c) & static_cast<unsigned>(value >= base);
  }
  return above == 0;
}

}  // namespace

void ValidateField(const std::string& fieldKey, const Answers& answers, int& ok) {
  ok = 0;
  if (fieldKey == "Num") {
    ok = NumIsValid(answers.Num);
  } else if (fieldKey == "Base") {
    ok = IsBaseText(answers.Base) && SymbolsFitBase(answers.Num, BaseValue(answers.Base));
  } else if (fieldKey == "ToBase") {
    // A Base that is no base text reads as 37, which no valid ToBase equals.
    ok = IsBaseText(answers.ToBase) && BaseValue(answers.ToBase) != BaseValue(answers.Base);
  }
}

}  // namespace tessarin

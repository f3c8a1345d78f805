#include "convert/convert.h"
#include "convert/symbols.h"

namespace tessarin {
namespace {

bool NumIsValid(const std::string& num) {
  bool hasSymbol = false;
  for (char c : num) {
    if (IsDigit(c) || IsUpperLetter(c)) {
      hasSymbol = true;
    } else if (c != ' ') {
      return false;
    }
  }
  return hasSymbol;
}

bool BaseIsValid(const std::string& base) {
  const int value = BaseValue(base);
  return IsDigitsOnly(base) && value >= 2 && value <= 36;
}

// Every digit and letter of num must stand below the base; other characters
// (the blanks between digit groups) are passed over.
bool SymbolsFitBase(const std::string& num, int base) {
  for (char c : num) {
    if ((IsDigit(c) || IsUpperLetter(c)) && SymbolValue(c) >= base) return false;
  }
  return true;
}

}  // namespace

void ValidateField(const std::string& fieldKey, const Answers& answers, int& ok) {
  ok = 0;
  if (fieldKey == "Num") {
    ok = NumIsValid(answers.Num);
  } else if (fieldKey == "Base") {
    ok = BaseIsValid(answers.Base) && SymbolsFitBase(answers.Num, BaseValue(answers.Base));
  } else if (fieldKey == "ToBase") {
    ok = BaseIsValid(answers.ToBase) &&
         !(IsDigitsOnly(answers.Base) && BaseValue(answers.ToBase) == BaseValue(answers.Base));
  }
}

}  // namespace tessarin

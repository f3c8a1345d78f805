// Base conversion: the digit alphabet ('0' to '9', then 'A' to 'Z' for 10 to
// 35), the conversion of a whole number between any two bases from 2 to 36,
// and the tests that the dialogue's three answers must pass.
//
// What the program runs: this header (ConvertNumber on the word engine, and
// ValidateField). The exact paper reference that the tests hold ConvertNumber
// to, DigitSymbol and ConvertOnPaper, stands above this layer in reference/
// (the library tessarin_reference), which the program never links.
#pragma once

#include <string>

namespace tessarin {

// The dialogue's answers, shared by the questions that read them, the tests
// that check them and the conversion that uses them.
struct Answers {
  std::string Num;     // the number, upper-cased after reading
  std::string Base;    // its base, exactly as read
  std::string ToBase;  // the target base, exactly as read
  std::string Result;  // the converted number
  int Ok = 0;          // 1 when the last answer tested is valid, else 0
};

// num, written in base (a decimal text, 2 to 36), written in base toBase.
// Blanks in num separate digit groups and are skipped; lower-case letters count
// as upper-case. A decimal answer converted from another base keeps the leading
// zeros that the symbols' count gives ('00F' from 16 -> '015'). A symbol or base
// outside the alphabet or range, or a result over the text limit, raises
// "Illegal function call".
void ConvertNumber(const std::string& num, const std::string& base, const std::string& toBase,
                   std::string& result);

// Sets ok to 1 when the answer named by fieldKey ("Num", "Base" or "ToBase")
// is valid, given the answers already held, and to 0 otherwise.
void ValidateField(const std::string& fieldKey, const Answers& answers, int& ok);

// Whether every digit and letter of num stands below 10, as the "Base" test
// asks of a number in base 10: a number read as decimal has no letters.
bool FitsDecimal(const std::string& num);

// text with a to z turned into A to Z; every other byte stays. The number is
// upper-cased so as soon as it is read.
std::string UpperCase(std::string text);

}  // namespace tessarin

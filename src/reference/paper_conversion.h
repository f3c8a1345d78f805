// The conversion worked as on paper with decimal digit strings: into decimal
// as the sum of each symbol's value times the base raised to its position,
// every power computed afresh; out of decimal by repeated long division, each
// remainder giving the next symbol from the right. Its cost grows with the
// cube of the length, so the program converts with the word engine instead;
// this stays as the exact reference that the fast conversion is held to.
#pragma once

#include <string>

namespace tessarin {

// Mode "Decimal": one symbol to the decimal text of its value ('F' -> "15").
// Mode "Other Base": a value text to its symbol ("15" -> 'F'). Any other mode
// leaves out as it was. in and out may be the same text.
void DigitSymbol(const std::string& mode, const std::string& in, std::string& out);

// The same contract, texts and stops as ConvertNumber, except that the
// decimal value passes through a digit string and so stops at the text limit.
void ConvertOnPaper(const std::string& num, const std::string& base, const std::string& toBase,
                    std::string& result);

}  // namespace tessarin

// ConvertNumber on the word engine, in its two phases, with the cutoffs open
// to the tests so that every path of the engine runs on small numbers too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "arith/natural.h"
#include "arith/radix.h"

namespace tessarin {

// ConvertNumber's contract, with the given cutoffs.
void ConvertWithEngine(const std::string& num, const std::string& base, const std::string& toBase,
                       std::string& result, const RadixCutoffs& cutoffs);

// What the first phase learns of the number besides its value.
struct NumberShape {
  std::size_t count = 0;     // symbols, blanks not counted
  bool leadingZero = false;  // whether the first symbol is '0'
};

// Into binary: value = the number that num's symbols write in base (2 to 36),
// blanks skipped, lower case counting as upper case. One pass over num checks
// and translates every symbol; any other character, or a symbol not below the
// base, raises "Illegal function call".
NumberShape ReadNumber(std::string_view num, unsigned base, Natural& value,
                       const RadixCutoffs& cutoffs);

// Out of binary: result = value written in toBase (2 to 36), with leading
// zeros up to width symbols. A result over the text limit raises "Illegal
// function call" and leaves result as it was.
void WriteNumber(const Natural& value, unsigned toBase, std::size_t width, std::string& result,
                 const RadixCutoffs& cutoffs);

// How many digits the decimal answer from base has, for a value of valueDigits
// decimal digits written with count symbols: the paper method's sum is as long
// as its longest term, and a leading '0' symbol contributes a row of zeros as
// long as base^(count - 1).
std::size_t DecimalAnswerLength(unsigned base, std::size_t count, bool leadingZero,
                                std::size_t valueDigits);

}  // namespace tessarin

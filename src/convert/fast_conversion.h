// ConvertNumber on the word engine, with its cutoffs open to the tests so that
// every path of the engine runs on small numbers too.
#pragma once

#include <string>

#include "arith/radix.h"

namespace tessarin {

// ConvertNumber's contract, with the given cutoffs.
void ConvertWithEngine(const std::string& num, const std::string& base, const std::string& toBase,
                       std::string& result, const RadixCutoffs& cutoffs);

// How many digits the decimal answer from base has, for a value of valueDigits
// decimal digits written with count symbols: the paper method's sum is as long
// as its longest term, and a leading '0' symbol contributes a row of zeros as
// long as base^(count - 1).
std::size_t DecimalAnswerLength(unsigned base, std::size_t count, bool leadingZero,
                                std::size_t valueDigits);

}  // namespace tessarin

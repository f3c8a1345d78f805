// The radix conversion's families, for radix.cpp to call. Internal to
// src/arith.
#pragma once

#include <cstddef>
#include <span>

#include "arith/natural.h"
#include "arith/radix.h"

namespace tessarin::detail {

// value = the digits of a base 2^bits (bits 1 to 5), most significant first.
void DigitsToNaturalByBits(std::span<const DigitValue> digits, unsigned bits, Natural& value);

// out = value in base 2^bits (bits 1 to 5), normal form; returns the count.
std::size_t NaturalToDigitsByBits(const Natural& value, unsigned bits, DigitValue* out);

}  // namespace tessarin::detail

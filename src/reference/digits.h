// Decimal digit strings: unsigned whole numbers of any length held as texts of
// the digits '0' to '9', most significant first, worked column by column as on
// paper. A character that is not a digit counts 0 in its column and still takes
// its place. Leading zeros are allowed; normal form has none, and zero is "0".
//
// These routines are the exact reference (reference.h), built into the library
// tessarin_reference that only tests, fuzzers and benchmarks link. What the
// program computes with is the word engine: arith/natural.h (numbers as 64-bit
// words) and arith/radix.h (digit values to and from words).
//
// Calling convention: operands by const& first, results by & last. Each routine
// builds its result in a text of its own and writes it at the end, so a result
// may alias an operand except where a routine says otherwise. No text longer
// than kMaxText characters is built, result or working text: the first step
// that would build one raises a Stop with "Illegal function call" instead.
#pragma once

#include <string>

namespace tessarin {

using DigitString = std::string;

// Removes leading '0' characters; an empty result becomes "0".
// '000120' -> '120', '' -> '0', ' 05' stays ' 05'.
void StripZeros(DigitString& s);

// a + b, as long as the longer operand (one more on a final carry), leading
// zeros kept: '007' + '5' -> '012'. An empty operand adds nothing. Linear.
void AddDigits(const DigitString& a, const DigitString& b, DigitString& sum);

// a - b in normal form, or the marker "-1" when b is longer than a (leading
// zeros count: '5' - '03' -> "-1") or greater in value. The one comparison of
// numbers: "0" means equal. Linear.
void SubtractDigits(const DigitString& a, const DigitString& b, DigitString& difference);

// a x b as the paper rows give it, not normalised: la + lb - 1 characters, or
// la + lb when the value needs them all. So leading zeros stay ('036' x '036'
// -> '01296') and a zero operand gives zeros ('0' x '256' -> '000'); an empty
// operand gives the empty text. Costs la x lb digit products.
void MultiplyDigits(const DigitString& a, const DigitString& b, DigitString& product);

// base to the power exponent (a digit string in normal form) by repeated
// multiplication; exponent "0" gives "1", and any other exponent makes at least
// one pass. Costs one multiplication per unit of the exponent, fewer once the
// product stops changing ('1', '0'). Leading zeros of base pile up in the power.
void PowerDigits(const DigitString& base, const DigitString& exponent, DigitString& power);

// Long division with a trial search per quotient digit (9 down to 0, 0 when none
// fits); quotient and remainder in normal form, the remainder taken as
// dividend - divisor x quotient. Both are written at the end, so either may be
// an operand, but they must be two distinct variables. The divisor must be
// non-zero, without leading zeros. Costs dividend length x divisor length.
void DivideDigits(const DigitString& dividend, const DigitString& divisor, DigitString& quotient,
                  DigitString& remainder);

}  // namespace tessarin

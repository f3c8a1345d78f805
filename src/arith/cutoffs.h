// What tunes the word engine: the operand sizes, in words, at which each
// family moves from one method to the next. Tests set them as low as 2 so
// that small numbers take every path.
#pragma once

#include <cstddef>

namespace tessarin {

struct EngineCutoffs {
  // Products, by the shorter operand's words: schoolbook below karatsuba;
  // Toom-4.2 from toom42 for operands of about two to one; balanced ones
  // cut in three from toom3, in four from toom4 and in six from toom6.
  // Measured, Toom-6 overtakes Toom-3 and Toom-4 from about its size, so
  // above it the Toom-4 cutoff no longer comes into play for balanced
  // operands.
  std::size_t karatsuba = 32;
  std::size_t toom42 = 50;
  std::size_t toom3 = 200;
  std::size_t toom4 = 600;
  std::size_t toom6 = 360;

  // Squares, the same steps with one operand to evaluate, and above them
  // Toom-8, cut in eight.
  std::size_t squareKaratsuba = 44;
  std::size_t squareToom3 = 170;
  std::size_t squareToom4 = 500;
  std::size_t squareToom6 = 450;
  std::size_t squareToom8 = 1000;

  // Division. Below the Barrett cutoff, quotients of recursiveDivision words
  // and more are divided recursively (each half of the quotient from the
  // divisor's top half, then one product to correct it), shorter ones by
  // long division. Divisors of barrett words and more get a reciprocal and
  // Barrett steps; below it long division by words is faster, being one
  // multiply-add row per quotient word with no product overheads. Barrett
  // steps and short quotients tell their remainders by the wrapped product
  // (mod 2^(64 m) - 1), which halves m from wrapSplit up.
  std::size_t recursiveDivision = 48;
  std::size_t barrett = 1200;
  std::size_t wrapSplit = 96;
};

}  // namespace tessarin

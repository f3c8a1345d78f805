// The cutoff sets that every equality test of the engine runs under: each
// set forces some of the engine's paths onto small numbers, so that together
// they take every product, division and conversion path, and the defaults
// are there too. Plain data, for the tests' tables and the fuzzers alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "arith/radix.h"
#include "case_names.h"

namespace tessarin::oracle {

struct CutoffCase {
  std::string name;
  RadixCutoffs cutoffs;
};

using test::PrintTo;

inline const std::vector<CutoffCase>& CutoffCases() {
  static const std::vector<CutoffCase> cases = {
      // Every split at its lowest: Barrett steps for every divisor.
      {"Lowest",
       {.fromDigitsSplit = 1,
        .toDigitsSplit = 1,
        .multiply = {.karatsuba = 2,
                     .toom42 = 4,
                     .toom3 = 5,
                     .toom4 = 7,
                     .toom6 = 11,
                     .squareKaratsuba = 2,
                     .squareToom3 = 5,
                     .squareToom4 = 7,
                     .squareToom6 = 11,
                     .squareToom8 = 8,
                     .recursiveDivision = 2,
                     .barrett = 1,
                     .wrapSplit = 2}}},
      // Odd splits of three words, and Barrett steps again.
      {"Three",
       {.fromDigitsSplit = 9,
        .toDigitsSplit = 2,
        .multiply = {.karatsuba = 3,
                     .toom42 = 6,
                     .toom3 = 7,
                     .toom4 = 10,
                     .toom6 = 13,
                     .squareKaratsuba = 3,
                     .squareToom3 = 7,
                     .squareToom4 = 10,
                     .squareToom6 = 13,
                     .squareToom8 = 17,
                     .recursiveDivision = 3,
                     .barrett = 1,
                     .wrapSplit = 3}}},
      // No reciprocal at all: every division recursive down to two words.
      {"Recursive",
       {.fromDigitsSplit = 1,
        .toDigitsSplit = 1,
        .multiply = {.karatsuba = 3,
                     .toom42 = 6,
                     .toom3 = 7,
                     .toom4 = 10,
                     .toom6 = 13,
                     .squareKaratsuba = 3,
                     .squareToom3 = 7,
                     .squareToom4 = 10,
                     .squareToom6 = 13,
                     .squareToom8 = 30,
                     .recursiveDivision = 2,
                     .barrett = std::size_t{1} << 30,
                     .wrapSplit = 3}}},
      // Each method over a few sizes, with the changes of method between.
      {"Low",
       {.fromDigitsSplit = 30,
        .toDigitsSplit = 3,
        .multiply = {.karatsuba = 5,
                     .toom42 = 20,
                     .toom3 = 12,
                     .toom4 = 30,
                     .toom6 = 60,
                     .squareKaratsuba = 7,
                     .squareToom3 = 14,
                     .squareToom4 = 36,
                     .squareToom6 = 66,
                     .squareToom8 = 100,
                     .recursiveDivision = 4,
                     .barrett = 20,
                     .wrapSplit = 8}}},
      {"Default", {}},
  };
  return cases;
}

}  // namespace tessarin::oracle

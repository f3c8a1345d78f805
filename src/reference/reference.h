// The exact reference: the conversion worked as on paper, on decimal digit
// strings, column by column. It is what the word engine's results are held to,
// by the tests, fuzzers and benchmarks, which are the only ones to link it
// (the library tessarin_reference); the program never does, and none of its
// layers (base, arith, convert, front) includes anything from here.
//
// digits.h            the digit string routines: add, subtract and compare,
//                     multiply, power, long division
// paper_conversion.h  the digit symbols and the conversion between bases
//                     built on those routines
//
// It stands on the program's base and convert layers: the stop and text limit,
// and the checks of a conversion's input that both conversions share.
#pragma once

#include "reference/digits.h"
#include "reference/paper_conversion.h"

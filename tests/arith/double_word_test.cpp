// The portable double word, which 32-bit builds compute with, held to the
// compiler's unsigned __int128 operator by operator: on the edges of the
// halves (0, 1, 2^63, 2^64 - 1 in either half, carries and borrows across)
// and on random values, every shift count included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arith/double_word.h"
#include "case_names.h"

namespace tessarin::detail {
namespace {

#if defined(__SIZEOF_INT128__)

// The type is not standard C++; __extension__ keeps pedantic builds from warning about it.
__extension__ typedef unsigned __int128 Built;
using Portable = PortableDoubleWord;

// The high half is widened before the shift, since shifting a 64-bit value by 64 is undefined.
Built ToBuilt(Portable x) {
  return (Built{x.high()} << 64) | x.low();
}
Portable ToPortable(Built x) {
  return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

// One operation, done both ways on the same operands; both give a double word
// (a comparison gives 0 or 1).
struct Operation {
  std::string name;
  Portable (*portable)(Portable, Portable);
  Built (*built)(Built, Built);
  // Set for division and remainder, where a zero b is undefined for the built-in type.
  bool needsNonzeroB = false;
};

using test::PrintTo;

// Each entry pairs the portable form with the built-in one. Unary operations ignore b. Shift
// counts are taken modulo 128 because the built-in shift is undefined from 128 up; the portable
// side may take them from b's low half alone, as 2^64 is a multiple of 128 and the high half
// cannot change the remainder.
const std::vector<Operation> kOperations = {
    {"Add", [](Portable a, Portable b) { return a + b; }, [](Built a, Built b) { return a + b; }},
    {"Subtract", [](Portable a, Portable b) { return a - b; },
     [](Built a, Built b) { return a - b; }},
    {"Multiply", [](Portable a, Portable b) { return a * b; },
     [](Built a, Built b) { return a * b; }},
    {"ProductOfWords", [](Portable a, Portable b) { return Portable::Product(a.low(), b.low()); },
     [](Built a, Built b) {
       // The casts drop both high halves, as the portable side does by passing low(). One factor
       // is widened again so that the product keeps its full 128 bits instead of wrapping at 2^64.
       return Built{static_cast<std::uint64_t>(a)} * static_cast<std::uint64_t>(b);
     }},
    {"Divide", [](Portable a, Portable b) { return a / b; }, [](Built a, Built b) { return a / b; },
     true},
    {"Remainder", [](Portable a, Portable b) { return a % b; },
     [](Built a, Built b) { return a % b; }, true},
    {"Or", [](Portable a, Portable b) { return a | b; }, [](Built a, Built b) { return a | b; }},
    {"And", [](Portable a, Portable b) { return a & b; }, [](Built a, Built b) { return a & b; }},
    {"Not", [](Portable a, Portable) { return ~a; }, [](Built a, Built) { return ~a; }},
    {"ShiftLeft", [](Portable a, Portable b) { return a << static_cast<int>(b.low() % 128); },
     [](Built a, Built b) { return a << static_cast<int>(b % 128); }},
    {"ShiftRight", [](Portable a, Portable b) { return a >> static_cast<int>(b.low() % 128); },
     [](Built a, Built b) { return a >> static_cast<int>(b % 128); }},
    {"Less", [](Portable a, Portable b) { return Portable{a < b}; },
     [](Built a, Built b) { return Built{a < b}; }},
    {"LessOrEqual", [](Portable a, Portable b) { return Portable{a <= b}; },
     [](Built a, Built b) { return Built{a <= b}; }},
    {"Greater", [](Portable a, Portable b) { return Portable{a > b}; },
     [](Built a, Built b) { return Built{a > b}; }},
    {"GreaterOrEqual", [](Portable a, Portable b) { return Portable{a >= b}; },
     [](Built a, Built b) { return Built{a >= b}; }},
    {"Equal", [](Portable a, Portable b) { return Portable{a == b}; },
     [](Built a, Built b) { return Built{a == b}; }},
    {"NotZero", [](Portable a, Portable) { return Portable{static_cast<bool>(a)}; },
     [](Built a, Built) { return Built{a != 0}; }},
    {"LowWord", [](Portable a, Portable) { return Portable{static_cast<std::uint64_t>(a)}; },
     [](Built a, Built) { return Built{static_cast<std::uint64_t>(a)}; }},
};

// Nine edge halves in every high and low pairing give 81 values, and 200 random ones make 281. The
// test pairs each with each, 78961 pairs per operation, so a longer list costs its square.
std::vector<Built> Operands() {
  const std::uint64_t halves[] = {0,
                                  1,
                                  2,
                                  std::uint64_t{1} << 63,
                                  (std::uint64_t{1} << 63) - 1,
                                  ~std::uint64_t{0},
                                  ~std::uint64_t{0} - 1,
                                  0xFFFFFFFFu,
                                  std::uint64_t{1} << 32};
  std::vector<Built> values;
  for (std::uint64_t high : halves) {
    for (std::uint64_t low : halves) values.push_back((Built{high} << 64) | low);
  }
  // The fixed seed gives the same operands on every run, so a failure can be repeated.
  std::mt19937_64 random(26);
  for (int i = 0; i < 200; ++i) {
    const std::uint64_t high = random(), low = random();
    // Every size of value: some with short high halves, some one word long.
    values.push_back((Built{i % 4 == 0 ? 0 : high >> (i % 64)} << 64) | low);
  }
  return values;
}

class DoubleWordTest : public ::testing::TestWithParam<Operation> {};

// Runs one table entry over every ordered pair of operands, so operations that are not symmetric
// meet each pair both ways round. Results are compared as built-in values, which makes the
// built-in type the judge.
TEST_P(DoubleWordTest, MatchesTheBuiltInType) {
  const Operation& operation = GetParam();
  const std::vector<Built> operands = Operands();
  int failures = 0;
  for (Built a : operands) {
    for (Built b : operands) {
      if (operation.needsNonzeroB && b == 0) continue;
      const Built want = operation.built(a, b);
      const Built got = ToBuilt(operation.portable(ToPortable(a), ToPortable(b)));
      // The count rises only on a mismatch, because && skips the increment otherwise. The first
      // five are printed and the rest only counted, so a broken operator does not flood the log.
      if (got != want && ++failures <= 5) {
        // The standard streams have no output for a 128-bit integer, so each value is printed as
        // high:low in hex, without leading zeros: 2^64 + 5 shows as 1:5.
        ADD_FAILURE() << std::hex << "a " << static_cast<std::uint64_t>(a >> 64) << ":"
                      << static_cast<std::uint64_t>(a) << " b "
                      << static_cast<std::uint64_t>(b >> 64) << ":"
                      << static_cast<std::uint64_t>(b);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(PortableDoubleWord, DoubleWordTest, ::testing::ValuesIn(kOperations),
                         test::CaseName());

// The compound forms the engine's loops use.
TEST(DoubleWordCompoundTest, AssignsAsTheOperators) {
  Portable x{3, 5};
  // The low half overflows: 5 + (2^64 - 1) leaves 4 and carries, so x becomes {4, 4}.
  x += Portable{~std::uint64_t{0}};
  EXPECT_EQ(ToBuilt(x), (Built{3} << 64) + 5 + ~std::uint64_t{0});
  // Here 4 - 7 borrows from the high half, leaving {2, 2^64 - 3}.
  x -= Portable{1, 7};
  x |= Portable{8};
  // A count above 64 moves the low half wholly into the high one, shifted by the 6 left over, and
  // the old high half falls out.
  x <<= 70;
  x >>= 3;
  // The same steps on the built-in type, begun from the sum written out afresh rather than from x,
  // so an error in x cannot carry over.
  Built y = (Built{3} << 64) + 5 + ~std::uint64_t{0};
  y -= (Built{1} << 64) | 7;
  y |= 8;
  y <<= 70;
  y >>= 3;
  EXPECT_EQ(ToBuilt(x), y);
}

#else

// Takes the table test's place where there is no built-in type to compare with, so the run reports
// a skip rather than showing nothing.
TEST(DoubleWordTest, MatchesTheBuiltInType) {
  GTEST_SKIP() << "this compiler has no unsigned __int128 to hold the portable double word to";
}

#endif

}  // namespace
}  // namespace tessarin::detail

// The engine's always-on checks: each broken promise stops with an internal
// error in this build too, whatever its type (a wrapped size is seen as the
// huge number it is), and the entry points that guard their callers'
// promises stop rather than touch the wrong words or answer.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "arith/natural.h"
#include "arith/radix.h"
#include "arith/words_internal.h"
#include "base/stop.h"
#include "case_names.h"

namespace tessarin {
namespace {

struct BrokenPromise {
  std::string name;
  std::function<void()> call;
};

using test::PrintTo;

class CheckStopTest : public ::testing::TestWithParam<BrokenPromise> {};

TEST_P(CheckStopTest, StopsWithAnInternalError) {
  try {
    GetParam().call();
    FAIL() << "the call went on";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, kInternalError);
  }
}

const std::size_t kWrapped = std::size_t{0} - 1;  // what 0 - 1 leaves in a size

const std::vector<BrokenPromise> kBrokenPromises = {
    // Narrowed to int, the wrapped size would read -1 and pass.
    {"BoundOfAWrappedSize", [] { detail::CheckBound(kWrapped, std::size_t{5}); }},
    {"BoundOneOver", [] { detail::CheckBound(std::size_t{6}, std::size_t{5}); }},
    // Narrowed to int, 2^63 would read 0 and pass.
    {"BoundOfAWordKeepsItsWidth",
     [] { detail::CheckBound(Word{1} << 63, Word{(Word{1} << 31) - 1}); }},
    {"IndexOfAWrappedSize", [] { detail::CheckIndex(kWrapped, std::size_t{5}); }},
    {"IndexAtTheSize", [] { detail::CheckIndex(std::size_t{5}, std::size_t{5}); }},
    {"IndexIntoNothing", [] { detail::CheckIndex(std::size_t{0}, std::size_t{0}); }},
    {"SubtractOfALongerNumber",
     [] {
       Natural d;
       Subtract(Natural{{1}}, Natural{{0, 1}}, d);
     }},
    {"SubtractOfALargerNumber",
     [] {
       Natural d;
       Subtract(Natural{{5, 1}}, Natural{{6, 1}}, d);
     }},
    {"WordDivisorZero", [] { MakeWordDivisor(0); }},
    {"BigDivisorZero", [] { MakeBigDivisor(Natural{}); }},
    {"DigitsInBaseOne",
     [] {
       Natural value;
       const std::vector<DigitValue> digits = {0, 0};
       DigitsToNatural(digits, 1, value);
     }},
    {"DigitsInABaseAboveTheAlphabet",
     [] {
       Natural value;
       const std::vector<DigitValue> digits = {1, 2};
       DigitsToNatural(digits, kMaxBase + 1, value);
     }},
    {"WriteInABaseAboveTheAlphabet",
     [] {
       std::vector<DigitValue> digits;
       NaturalToDigits(Natural{{12345}}, kMaxBase + 1, 0, digits);
     }},
};

INSTANTIATE_TEST_SUITE_P(Checks, CheckStopTest, ::testing::ValuesIn(kBrokenPromises),
                         test::CaseName());

TEST(CheckPassTest, KeptPromisesPass) {
  EXPECT_NO_THROW(detail::CheckBound(std::size_t{5}, std::size_t{5}));
  EXPECT_NO_THROW(detail::CheckBound(Word{0}, Word{0}));
  EXPECT_NO_THROW(detail::CheckIndex(std::size_t{4}, std::size_t{5}));
  EXPECT_NO_THROW(detail::CheckHolds(true));
  Natural d;
  EXPECT_NO_THROW(Subtract(Natural{{6, 1}}, Natural{{6, 1}}, d));
  EXPECT_TRUE(IsZero(d));
}

}  // namespace
}  // namespace tessarin

// The conversion engine as built for Windows, held to the paper method in the
// same process: every base pair on numbers that straddle the 32- and 64-bit
// word edges (where a 32-bit `long` or a wrong carry would show), and seeded
// random numbers long enough for the split paths, at the default cutoffs and
// at cutoffs forced low so that every path runs. It needs no test framework
// and no GMP, neither of which the cross compiler has.
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "base/stop.h"
#include "conversion_outcome.h"
#include "convert/convert_number.h"
#include "cutoff_cases.h"
#include "reference/paper_conversion.h"

namespace tessarin {
namespace {

using oracle::Outcome;

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The decimal text of 2^bits + delta, delta -1, 0 or 1: doubled on paper,
// then one added or taken away with the carry or borrow run through.
std::string PowerOfTwoNear(unsigned bits, int delta) {
  std::string value = "1";
  for (unsigned i = 0; i < bits; ++i) {
    int carry = 0;
    for (auto it = value.rbegin(); it != value.rend(); ++it) {
      const int digit = (*it - '0') * 2 + carry;
      *it = static_cast<char>('0' + digit % 10);
      carry = digit / 10;
    }
    if (carry) value.insert(value.begin(), '1');
  }
  const char stay = delta > 0 ? '9' : '0';  // the digit that carries or borrows on
  for (auto it = value.rbegin(); delta != 0 && it != value.rend(); ++it) {
    if (*it != stay) {
      *it = static_cast<char>(*it + delta);
      break;
    }
    *it = delta > 0 ? '0' : '9';
  }
  return value;
}

class Checker {
 public:
  // The paper method's outcome, and the engine's at every cutoff set.
  void Check(const std::string& num, const std::string& base, const std::string& toBase) {
    const std::string expected = Outcome(ConvertOnPaper, num, base, toBase);
    for (const oracle::CutoffCase& c : oracle::CutoffCases()) {
      const RadixCutoffs& cutoffs = c.cutoffs;
      const std::string got =
          Outcome([&](const std::string& n, const std::string& b, const std::string& t,
                      std::string& r) { ConvertWithEngine(n, b, t, r, cutoffs); },
                  num, base, toBase);
      ++checked_;
      if (got != expected && failed_++ < 20) {
        std::printf("'%s' from %s to %s: engine '%s', paper method '%s'\n", num.c_str(),
                    base.c_str(), toBase.c_str(), got.c_str(), expected.c_str());
      }
    }
  }
  int failed() const { return failed_; }
  long checked() const { return checked_; }

 private:
  long checked_ = 0;
  int failed_ = 0;
};

void WordEdges(Checker& checker) {
  std::vector<std::string> edges;  // decimal texts
  for (unsigned bits : {31u, 32u, 63u, 64u, 127u, 128u}) {
    for (int delta : {-1, 0, 1}) edges.push_back(PowerOfTwoNear(bits, delta));
  }
  for (unsigned from = 2; from <= 36; ++from) {
    const std::string base = std::to_string(from);
    for (const std::string& decimal : edges) {
      std::string num;
      ConvertOnPaper(decimal, "10", base, num);
      for (unsigned to = 2; to <= 36; ++to) checker.Check(num, base, std::to_string(to));
      checker.Check("0" + num, base, "10");
    }
  }
}

void RandomNumbers(Checker& checker) {
  std::mt19937_64 random(20261223);
  for (int round = 0; round < 600; ++round) {
    const auto from = static_cast<unsigned>(2 + random() % 35);
    const auto to = static_cast<unsigned>(2 + random() % 35);
    const std::size_t count = round % 50 == 0 ? 200 + random() % 400 : random() % 60;
    std::string num;
    for (std::size_t i = 0; i < count; ++i) num += kAlphabet[random() % from];
    checker.Check(num, std::to_string(from), std::to_string(to));
  }
}

}  // namespace
}  // namespace tessarin

int main() {
  tessarin::Checker checker;
  try {
    tessarin::WordEdges(checker);
    tessarin::RandomNumbers(checker);
  } catch (const std::exception& error) {
    std::printf("failed: %s\n", error.what());
    return 1;
  }
  std::printf("%ld conversions checked, %d differ from the paper method\n", checker.checked(),
              checker.failed());
  return checker.failed() == 0 ? 0 : 1;
}

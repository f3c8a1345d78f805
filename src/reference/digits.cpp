// The digit-string routines: the paper method's texts, reached the fast way.
//
// Every routine gives exactly the text the column-by-column paper method gives:
// the same length, the same leading zeros, the same marker. Only the work is
// arranged differently: each result is written once into a text of its final
// length, filled from the right, and that length is known before the text is
// made, so a text past kMaxText is refused before it exists.
//
// What makes that possible:
//  - the carry out of an addition is settled by the leftmost column whose total
//    is not 9, so the sum's length can be read off before adding;
//  - the paper product (rows with their shifting zeros, summed left to right)
//    is always la + lb - 1 characters, or la + lb when the value needs them all,
//    so its digits can be summed column-wise and written once;
//  - the long division's trial products are the same in every step, so they are
//    made once per call;
//  - the power's counter text only tells when the exponent is reached, so the
//    passes are counted in a machine word.
#include "reference/digits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "base/stop.h"

namespace tessarin {
namespace {

constexpr std::string_view kMarker = "-1";
constexpr std::string_view kDigitChars = "0123456789";

// A digit counts its value; any other character counts 0 and keeps its column.
// A table, so that a column's value costs one load and no branch.
constexpr std::array<std::uint8_t, 256> kColumnValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (unsigned digit = 0; digit < 10; ++digit) {
    values['0' + digit] = static_cast<std::uint8_t>(digit);
  }
  return values;
}();

constexpr unsigned ColumnValue(char c) {
  return kColumnValues[static_cast<unsigned char>(c)];
}

constexpr char DigitChar(unsigned digit) {
  return static_cast<char>('0' + digit);
}

// The text as StripZeros would leave it, without copying it.
std::string_view Stripped(std::string_view s) {
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string_view::npos ? kDigitChars.substr(0, 1) : s.substr(first);
}

// Whether the sum of top and bottom (bottom no longer than top, zeros in front
// of it) carries out of its first column. A column totalling 9 only passes on
// the carry from its right, so the first other column from the left decides.
bool CarriesOut(std::string_view top, std::string_view bottom) {
  const std::size_t pad = top.size() - bottom.size();
  for (std::size_t i = 0; i < top.size(); ++i) {
    const unsigned total = ColumnValue(top[i]) + (i < pad ? 0 : ColumnValue(bottom[i - pad]));
    if (total != 9) return total > 9;
  }
  return false;
}

// The marker's test, whether b exceeds a: it does when it is longer (leading
// zeros count), or, zeros put in front of it, greater at the first column that
// differs.
bool Exceeds(std::string_view b, std::string_view a) {
  if (b.size() > a.size()) return true;
  const std::size_t pad = a.size() - b.size();
  for (std::size_t i = 0; i < pad; ++i) {
    if (ColumnValue(a[i]) != 0) return false;
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    const unsigned x = ColumnValue(a[pad + i]);
    const unsigned y = ColumnValue(b[i]);
    if (x != y) return y > x;
  }
  return false;
}

// a - b into out, a distinct text, where b is known not to be the larger:
// a.size() digits filled from the right, then brought into normal form.
void SubtractColumns(std::string_view a, std::string_view b, DigitString& out) {
  CheckTextLength(a.size());
  out.resize(a.size());
  const std::size_t pad = a.size() - b.size();
  // Borrows and carries are worked out by arithmetic, not branches: on random
  // digits a branch per column is mispredicted half the time.
  unsigned borrow = 0;
  for (std::size_t i = a.size(); i-- > pad;) {
    const unsigned x = ColumnValue(a[i]);
    const unsigned y = ColumnValue(b[i - pad]) + borrow;
    borrow = x < y ? 1 : 0;
    out[i] = DigitChar(x + 10 * borrow - y);
  }
  for (std::size_t i = pad; i-- > 0;) {
    const unsigned x = ColumnValue(a[i]);
    const unsigned y = borrow;
    borrow = x < y ? 1 : 0;
    out[i] = DigitChar(x + 10 * borrow - y);
  }
  StripZeros(out);
}

// SubtractDigits into out, a text distinct from a and b.
void Subtract(std::string_view a, std::string_view b, DigitString& out) {
  if (Exceeds(b, a)) {
    out = kMarker;
  } else {
    SubtractColumns(a, b, out);
  }
}

// The most digits of the shorter operand of a product that passes the length
// check (la + lb - 1 <= kMaxText, lb <= la), and so the most digit products in
// one column, each at most 81. With the carry from its right, at most a ninth
// of that again, a column's total must fit the 32-bit counters.
constexpr std::uint64_t kMostShorterDigits = (kMaxText + 1) / 2;
constexpr std::uint64_t kMostColumnProducts = kMostShorterDigits * 81;
static_assert(kMostColumnProducts + kMostColumnProducts / 9 <=
              std::numeric_limits<std::uint32_t>::max());

// MultiplyDigits into out, a text distinct from a and b.
//
// The paper rows and their sum come to la + lb - 1 characters, one more when the
// value reaches 10^(la + lb - 1): a row is never longer than the first (the one
// with the most zeros), and each addition grows only by its final carry. So the
// digit products are summed per column (at most kMostColumnProducts), the
// carries passed on in one sweep, and the text written once.
void MultiplyColumns(std::string_view a, std::string_view b, DigitString& out) {
  std::string_view longOperand = a;
  std::string_view shortOperand = b;
  if (shortOperand.size() > longOperand.size()) std::swap(longOperand, shortOperand);
  if (shortOperand.empty()) {
    out.clear();
    return;
  }
  const std::size_t width = longOperand.size() + shortOperand.size();
  CheckTextLength(width - 1);

  std::vector<std::uint32_t> values(longOperand.size());
  std::transform(longOperand.begin(), longOperand.end(), values.begin(),
                 [](char c) { return ColumnValue(c); });
  std::vector<std::uint32_t> columns(width, 0);
  for (std::size_t j = 0; j < shortOperand.size(); ++j) {
    const std::uint32_t digit = ColumnValue(shortOperand[j]);
    if (digit == 0) continue;
    std::uint32_t* row = columns.data() + j + 1;
    for (std::size_t i = 0; i < values.size(); ++i) row[i] += digit * values[i];
  }
  std::uint32_t carry = 0;
  for (std::size_t k = width; k-- > 0;) {
    const std::uint32_t total = columns[k] + carry;
    columns[k] = total % 10;
    carry = total / 10;
  }

  const std::size_t first = columns[0] == 0 ? 1 : 0;
  CheckTextLength(width - first);
  out.resize(width - first);
  for (std::size_t k = first; k < width; ++k) out[k - first] = DigitChar(columns[k]);
}

// How many multiplications the counted loop of PowerDigits makes: the counter
// runs 1, 2, ... and the loop ends once it is no longer below the exponent, so
// after max(1, value) passes. A count past 64 bits is never reached: by then the
// product has passed kMaxText or stopped changing.
std::uint64_t PowerPasses(std::string_view exponent) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : exponent) {
    if (value > (kMost - 9) / 10) return kMost;
    value = value * 10 + ColumnValue(c);
  }
  return std::max<std::uint64_t>(value, 1);
}

}  // namespace

void StripZeros(DigitString& s) {
  const std::size_t first = s.find_first_not_of('0');
  if (first == DigitString::npos) {
    s = "0";
  } else {
    s.erase(0, first);
  }
}

void AddDigits(const DigitString& a, const DigitString& b, DigitString& sum) {
  const bool aOnTop = a.size() >= b.size();
  const std::string_view top = aOnTop ? a : b;
  const std::string_view bottom = aOnTop ? b : a;
  const std::size_t carryOut = CarriesOut(top, bottom) ? 1 : 0;
  CheckTextLength(top.size() + carryOut);

  DigitString result(top.size() + carryOut, '1');  // the '1' in front stays on a carry out
  char* const digits = result.data() + carryOut;
  const std::size_t pad = top.size() - bottom.size();
  unsigned carry = 0;
  for (std::size_t i = top.size(); i-- > pad;) {
    const unsigned total = ColumnValue(top[i]) + ColumnValue(bottom[i - pad]) + carry;
    carry = total >= 10 ? 1 : 0;
    digits[i] = DigitChar(total - 10 * carry);
  }
  for (std::size_t i = pad; i-- > 0;) {
    const unsigned total = ColumnValue(top[i]) + carry;
    carry = total >= 10 ? 1 : 0;
    digits[i] = DigitChar(total - 10 * carry);
  }
  sum = std::move(result);
}

void SubtractDigits(const DigitString& a, const DigitString& b, DigitString& difference) {
  DigitString result;
  Subtract(a, b, result);
  difference = std::move(result);
}

void MultiplyDigits(const DigitString& a, const DigitString& b, DigitString& product) {
  DigitString result;
  MultiplyColumns(a, b, result);
  product = std::move(result);
}

void PowerDigits(const DigitString& base, const DigitString& exponent, DigitString& power) {
  if (exponent == "0") {
    power = "1";
    return;
  }
  const std::uint64_t passes = PowerPasses(exponent);
  DigitString running = "1";
  DigitString next;
  for (std::uint64_t pass = 0; pass < passes; ++pass) {
    MultiplyColumns(base, running, next);
    // Once a pass changes nothing ('1', '0', the empty base), no later pass will.
    if (next == running) break;
    running.swap(next);
  }
  power = std::move(running);
}

void DivideDigits(const DigitString& dividend, const DigitString& divisor, DigitString& quotient,
                  DigitString& remainder) {
  const std::string_view n = dividend;
  const std::string_view d = divisor;
  DigitString digits;  // the quotient as built, leading zeros and all
  if (n.size() >= d.size()) {
    const std::size_t steps = n.size() - d.size() + 1;
    CheckTextLength(steps);
    digits.reserve(steps);

    // The trial products, made once: each step would make the same ones. The
    // longest comes first, as in the search, so an over-long one stops first.
    std::array<DigitString, 10> trials;
    for (std::size_t t = 10; t-- > 0;) MultiplyColumns(d, kDigitChars.substr(t, 1), trials[t]);

    DigitString chunk(n.substr(0, d.size()));
    DigitString rest;
    for (std::size_t step = 1; step <= steps; ++step) {
      std::size_t t = 9;
      while (t > 0 && Exceeds(trials[t], chunk)) --t;  // 0 also when even it does not fit
      digits.push_back(DigitChar(static_cast<unsigned>(t)));
      Subtract(chunk, Stripped(trials[t]), rest);
      if (step < steps) {
        CheckTextLength(rest.size() + 1);
        rest.push_back(n[d.size() + step - 1]);
      }
      chunk.swap(rest);
      StripZeros(chunk);
    }
  }

  // The remainder is taken afresh from the whole dividend, not from the last step.
  DigitString product;
  MultiplyColumns(d, digits, product);
  DigitString rest;
  Subtract(n, product, rest);
  StripZeros(digits);
  StripZeros(rest);
  quotient = std::move(digits);
  remainder = std::move(rest);
}

}  // namespace tessarin

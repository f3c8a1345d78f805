// The digit-string routines against GMP: for fuzzed operands, each result must
// have GMP's value and the length that the routine's contract gives.
//
// Input: a byte naming the routine, a byte that splits the rest into the two
// operands (and is the exponent of a power), then the operands' bytes. A byte
// is a digit (byte mod 10), or for bytes 0xF8 and up one of the characters that
// are not digits and count 0 in their column.
#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/stop.h"
#include "oracle.h"
#include "reference/digits.h"

namespace tessarin {
namespace {

[[noreturn]] void Fail(const char* routine, const DigitString& a, const DigitString& b,
                       const char* what) {
  std::fprintf(stderr, "%s('%s', '%s'): %s\n", routine, a.c_str(), b.c_str(), what);
  std::abort();
}

using oracle::AllDigits;
using oracle::Big;

DigitString Operand(std::string_view bytes) {
  DigitString s;
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    s += b >= 0xF8 ? " A-"[b % 3] : static_cast<char>('0' + b % 10);
  }
  return s;
}

// Digits only, no leading zero, not zero: what a divisor must be.
DigitString Divisor(DigitString s) {
  for (char& c : s) {
    if (c < '0' || c > '9') c = '5';
  }
  s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
  return s.empty() ? "7" : s;
}

void CheckStrip(const DigitString& a) {
  DigitString s = a;
  StripZeros(s);
  DigitString want = a.substr(std::min(a.find_first_not_of('0'), a.size()));
  if (want.empty()) want = "0";
  if (s != want) Fail("StripZeros", a, "", "not the text without its leading zeros");
}

void CheckSum(const DigitString& a, const DigitString& b) {
  DigitString sum = "77";
  AddDigits(a, b, sum);
  Big want;
  mpz_add(want.get(), Big(a).get(), Big(b).get());
  const std::size_t columns = std::max(a.size(), b.size());
  if (!AllDigits(sum)) Fail("AddDigits", a, b, "not all digits");
  if (Big(sum).Text() != want.Text()) Fail("AddDigits", a, b, "wrong value");
  if (sum.size() != columns + (want.ReachesTenTo(columns) ? 1 : 0)) {
    Fail("AddDigits", a, b, "wrong length");
  }
}

void CheckDifference(const DigitString& a, const DigitString& b) {
  DigitString difference = "77";
  SubtractDigits(a, b, difference);
  const Big va(a);
  const Big vb(b);
  if (b.size() > a.size() || mpz_cmp(vb.get(), va.get()) > 0) {
    if (difference != "-1") Fail("SubtractDigits", a, b, "no marker");
    return;
  }
  Big want;
  mpz_sub(want.get(), va.get(), vb.get());
  if (difference != want.Text()) Fail("SubtractDigits", a, b, "not the normal difference");
}

void CheckProduct(const DigitString& a, const DigitString& b) {
  DigitString product = "77";
  MultiplyDigits(a, b, product);
  Big want;
  mpz_mul(want.get(), Big(a).get(), Big(b).get());
  if (a.empty() || b.empty()) {
    if (!product.empty()) Fail("MultiplyDigits", a, b, "not empty");
    return;
  }
  const std::size_t least = a.size() + b.size() - 1;
  if (!AllDigits(product)) Fail("MultiplyDigits", a, b, "not all digits");
  if (Big(product).Text() != want.Text()) Fail("MultiplyDigits", a, b, "wrong value");
  if (product.size() != least + (want.ReachesTenTo(least) ? 1 : 0)) {
    Fail("MultiplyDigits", a, b, "wrong length");
  }
}

// Each pass is a product with its own length rule, so leading zeros of the base
// pile up in the power.
void CheckPower(const DigitString& a, unsigned exponent) {
  DigitString base = a.substr(0, 3);
  for (char& c : base) {
    if (c < '0' || c > '9') c = '0';
  }
  if (base.empty()) base = "2";
  const DigitString exponentText = std::to_string(exponent);
  DigitString power = "77";
  PowerDigits(base, exponentText, power);
  Big want;
  mpz_pow_ui(want.get(), Big(base).get(), exponent);
  std::size_t length = 1;
  Big running;
  mpz_set_ui(running.get(), 1);
  for (unsigned pass = 0; pass < exponent; ++pass) {
    mpz_mul(running.get(), running.get(), Big(base).get());
    const std::size_t least = base.size() + length - 1;
    length = least + (running.ReachesTenTo(least) ? 1 : 0);
  }
  if (Big(power).Text() != want.Text()) Fail("PowerDigits", base, exponentText, "wrong value");
  if (power.size() != length) Fail("PowerDigits", base, exponentText, "wrong length");
}

void CheckQuotient(const DigitString& a, const DigitString& b) {
  const DigitString divisor = Divisor(b);
  DigitString quotient = "77";
  DigitString remainder = "77";
  DivideDigits(a, divisor, quotient, remainder);
  Big want_quotient;
  Big want_remainder;
  mpz_fdiv_qr(want_quotient.get(), want_remainder.get(), Big(a).get(), Big(divisor).get());
  if (quotient != want_quotient.Text()) Fail("DivideDigits", a, divisor, "wrong quotient");
  if (remainder != want_remainder.Text()) Fail("DivideDigits", a, divisor, "wrong remainder");
}

}  // namespace
}  // namespace tessarin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t split = rest.size() * data[1] / 256;
  const DigitString a = Operand(rest.substr(0, split));
  const DigitString b = Operand(rest.substr(split));
  try {
    switch (data[0] % 6) {
      case 0:
        CheckStrip(a + b);
        break;
      case 1:
        CheckSum(a, b);
        break;
      case 2:
        CheckDifference(a, b);
        break;
      case 3:
        CheckProduct(a, b);
        break;
      case 4:
        CheckPower(a, data[1]);
        break;
      case 5:
        CheckQuotient(a, b);
        break;
    }
  } catch (const Stop&) {
    Fail("a routine", a, b, "stopped on operands within the text limit");
  }
  return 0;
}

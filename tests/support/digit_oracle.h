// GMP's reading of a digit string, for the tests and fuzzers that hold the
// digit routines to an independent oracle.
#pragma once

#include <gmp.h>

#include <cstring>
#include <string>

#include "arith/digits.h"

namespace tessarin::test {

// GMP's reading of a digit string: every character by its column value.
class Big {
 public:
  Big() { mpz_init(value_); }
  explicit Big(const DigitString& text) : Big() {
    std::string digits = text;
    for (char& c : digits) {
      if (c < '0' || c > '9') c = '0';
    }
    if (!digits.empty()) mpz_set_str(value_, digits.c_str(), 10);
  }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  ~Big() { mpz_clear(value_); }

  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }

  // Normal form: GMP writes zero as "0".
  std::string Text() const {
    std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value_);
    text.resize(std::strlen(text.c_str()));
    return text;
  }

  // Whether the value needs more than `digits` digits.
  bool ReachesTenTo(std::size_t digits) const {
    Big power;
    mpz_ui_pow_ui(power.get(), 10, digits);
    return mpz_cmp(value_, power.get()) >= 0;
  }

 private:
  mpz_t value_;
};

bool AllDigits(const DigitString& s) {
  return s.find_first_not_of("0123456789") == DigitString::npos;
}

}  // namespace tessarin::test

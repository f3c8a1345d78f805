// GMP as the independent oracle of the engine's tests: Naturals and digit
// values to and from mpz, and random operands shaped to stress carries.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arith/natural.h"
#include "arith/radix.h"

namespace tessarin::testing {

// An mpz_t that frees itself.
class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(value_); }
  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }

 private:
  mpz_t value_;
};

inline void ToMpz(const Natural& x, Mpz& out) {
  mpz_import(out.get(), x.words.size(), -1, sizeof(Word), 0, 0, x.words.data());
}

inline Natural FromMpz(const Mpz& x) {
  Natural n;
  n.words.resize((mpz_sizeinbase(x.get(), 2) + 63) / 64);
  std::size_t count = 0;
  mpz_export(n.words.data(), &count, -1, sizeof(Word), 0, 0, x.get());
  n.words.resize(count);
  return n;
}

inline std::string ToText(const std::vector<DigitValue>& digits) {
  std::string text;
  for (DigitValue d : digits) text += "0123456789abcdefghijklmnopqrstuvwxyz"[d];
  return text;
}

inline std::vector<DigitValue> FromText(const std::string& text) {
  std::vector<DigitValue> digits;
  for (char c : text) {
    digits.push_back(static_cast<DigitValue>(c <= '9' ? c - '0' : c - 'a' + 10));
  }
  return digits;
}

// A number of exactly `size` words (top word non-zero): random words, or runs
// of all-ones and zero words, which push carries and borrows the whole way.
inline Natural RandomNatural(std::mt19937_64& random, std::size_t size) {
  Natural x;
  const int shape = static_cast<int>(random() % 4);
  for (std::size_t i = 0; i < size; ++i) {
    Word w = random();
    if (shape == 1) w = ~Word{0};
    if (shape == 2) w = random() % 3 == 0 ? 0 : ~Word{0};
    if (shape == 3 && random() % 2) w >>= random() % 64;
    x.words.push_back(w);
  }
  if (size > 0 && x.words.back() == 0) x.words.back() = 1 + random() % 1000;
  return x;
}

inline std::vector<DigitValue> RandomDigits(std::mt19937_64& random, std::size_t count,
                                            unsigned base) {
  std::vector<DigitValue> digits(count);
  const int shape = static_cast<int>(random() % 3);
  for (auto& d : digits) {
    d = static_cast<DigitValue>(random() % base);
    if (shape == 1) d = static_cast<DigitValue>(base - 1);  // base^n - 1
    if (shape == 2 && random() % 4) d = 0;
  }
  return digits;
}

}  // namespace tessarin::testing

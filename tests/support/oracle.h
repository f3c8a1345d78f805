// GMP as the independent oracle of the engine's and the digit strings' tests
// and fuzzers: Naturals, digit values and digit strings to and from mpz, and
// random operands shaped to stress carries. The program never links GMP.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "arith/natural.h"
#include "arith/radix.h"
#include "reference/digits.h"

namespace tessarin::oracle {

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

// Whole words to and with an mpz. GMP's _ui functions take an unsigned long,
// which is 32 bits on 32-bit processors, where a word is still 64.
inline void MpzFromWord(Word w, Mpz& out) {
  mpz_import(out.get(), 1, -1, sizeof w, 0, 0, &w);
}

inline void MpzMultiplyWord(Mpz& x, Word w) {
  Mpz m;
  MpzFromWord(w, m);
  mpz_mul(x.get(), x.get(), m.get());
}

inline void MpzAddWord(Mpz& x, Word w) {
  Mpz m;
  MpzFromWord(w, m);
  mpz_add(x.get(), x.get(), m.get());
}

// q = x / d; returns x mod d.
inline Word MpzDivideByWord(Mpz& q, const Mpz& x, Word d) {
  Mpz md, r;
  MpzFromWord(d, md);
  mpz_fdiv_qr(q.get(), r.get(), x.get(), md.get());
  Word remainder = 0;
  mpz_export(&remainder, nullptr, -1, sizeof remainder, 0, 0, r.get());
  return remainder;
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

inline bool AllDigits(const DigitString& s) {
  return s.find_first_not_of("0123456789") == DigitString::npos;
}

}  // namespace tessarin::oracle

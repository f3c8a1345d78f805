// The double word, the 128-bit unsigned integer that holds a product of two
// words. Where the compiler has unsigned __int128 (every 64-bit target of g++
// and clang), that is it. Elsewhere, on 32-bit processors, PortableDoubleWord
// stands in for it: the same arithmetic modulo 2^128, with the operators the
// engine uses, from 32-bit halves of the words. It is defined everywhere, so
// the tests hold it to unsigned __int128 where that exists.
// Internal to src/arith.
#pragma once

#include <cstdint>

namespace tessarin::detail {

class PortableDoubleWord {
 public:
  using Half = std::uint64_t;

  constexpr PortableDoubleWord() = default;
  // Implicit, as a word widens to the built-in double word.
  constexpr PortableDoubleWord(Half low) : low_(low) {}
  constexpr PortableDoubleWord(Half high, Half low) : low_(low), high_(high) {}

  constexpr Half low() const { return low_; }
  constexpr Half high() const { return high_; }
  constexpr explicit operator Half() const { return low_; }
  constexpr explicit operator bool() const { return (low_ | high_) != 0; }

  // The full product of two words: four products of their 32-bit halves.
  static constexpr PortableDoubleWord Product(Half a, Half b) {
    const Half a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const Half p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const Half middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
  }

  friend constexpr PortableDoubleWord operator+(PortableDoubleWord a, PortableDoubleWord b) {
    const Half low = a.low_ + b.low_;
    return {a.high_ + b.high_ + static_cast<Half>(low < a.low_), low};
  }
  friend constexpr PortableDoubleWord operator-(PortableDoubleWord a, PortableDoubleWord b) {
    return {a.high_ - b.high_ - static_cast<Half>(a.low_ < b.low_), a.low_ - b.low_};
  }
  friend constexpr PortableDoubleWord operator*(PortableDoubleWord a, PortableDoubleWord b) {
    const PortableDoubleWord low = Product(a.low_, b.low_);
    return {low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_};
  }
  // Bit by bit, a quotient bit a step: for the few divisions outside the
  // rows (a divisor's reciprocal, constants) and the tests' references.
  friend constexpr PortableDoubleWord operator/(PortableDoubleWord a, PortableDoubleWord b) {
    PortableDoubleWord remainder;
    return Divide(a, b, remainder);
  }
  friend constexpr PortableDoubleWord operator%(PortableDoubleWord a, PortableDoubleWord b) {
    PortableDoubleWord remainder;
    Divide(a, b, remainder);
    return remainder;
  }
  friend constexpr PortableDoubleWord operator|(PortableDoubleWord a, PortableDoubleWord b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  friend constexpr PortableDoubleWord operator&(PortableDoubleWord a, PortableDoubleWord b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr PortableDoubleWord operator~(PortableDoubleWord a) {
    return {~a.high_, ~a.low_};
  }
  // Shifts by 0 to 127 bits, as for the built-in type.
  friend constexpr PortableDoubleWord operator<<(PortableDoubleWord a, int s) {
    if (s == 0) return a;
    if (s >= 64) return {a.low_ << (s - 64), 0};
    return {(a.high_ << s) | (a.low_ >> (64 - s)), a.low_ << s};
  }
  friend constexpr PortableDoubleWord operator>>(PortableDoubleWord a, int s) {
    if (s == 0) return a;
    if (s >= 64) return {0, a.high_ >> (s - 64)};
    return {a.high_ >> s, (a.low_ >> s) | (a.high_ << (64 - s))};
  }

  friend constexpr bool operator==(PortableDoubleWord a, PortableDoubleWord b) {
    return a.low_ == b.low_ && a.high_ == b.high_;
  }
  friend constexpr bool operator<(PortableDoubleWord a, PortableDoubleWord b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(PortableDoubleWord a, PortableDoubleWord b) { return b < a; }
  friend constexpr bool operator<=(PortableDoubleWord a, PortableDoubleWord b) { return !(b < a); }
  friend constexpr bool operator>=(PortableDoubleWord a, PortableDoubleWord b) { return !(a < b); }

  constexpr PortableDoubleWord& operator+=(PortableDoubleWord b) { return *this = *this + b; }
  constexpr PortableDoubleWord& operator-=(PortableDoubleWord b) { return *this = *this - b; }
  constexpr PortableDoubleWord& operator|=(PortableDoubleWord b) { return *this = *this | b; }
  constexpr PortableDoubleWord& operator<<=(int s) { return *this = *this << s; }
  constexpr PortableDoubleWord& operator>>=(int s) { return *this = *this >> s; }

 private:
  static constexpr PortableDoubleWord Divide(PortableDoubleWord a, PortableDoubleWord b,
                                             PortableDoubleWord& remainder) {
    PortableDoubleWord quotient;
    remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      remainder = (remainder << 1) | ((a >> bit).low_ & 1);
      if (remainder >= b) {
        remainder = remainder - b;
        quotient = quotient | (PortableDoubleWord{1} << bit);
      }
    }
    return quotient;
  }

  Half low_ = 0;
  Half high_ = 0;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 DoubleWord;
#else
using DoubleWord = PortableDoubleWord;
#endif

}  // namespace tessarin::detail

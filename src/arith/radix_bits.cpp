// Power-of-two bases: bit slicing, eight digits a step. Eight digits of b bits
// are one field of 8b bits (at most 40), which two words at most hold; its
// digits are taken apart or put together by independent shifts, which the
// compiler schedules side by side, rather than a digit at a time through one
// chain. A template per base makes every shift a constant.
#include <bit>
#include <vector>

#include "arith/radix_internal.h"

namespace tessarin::detail {
namespace {

constexpr std::size_t kGroup = 8;  // digits a step

// The 64 bits of w (size words) from bit offset on, zero past the top.
Word BitsAt(const Word* w, std::size_t size, std::size_t offset) {
  const std::size_t i = offset / kWordBits;
  const auto s = static_cast<unsigned>(offset % kWordBits);
  const Word low = i < size ? w[i] >> s : 0;
  const Word high = s != 0 && i + 1 < size ? w[i + 1] << (kWordBits - s) : 0;
  return low | high;
}

std::size_t BitWidth(const std::vector<Word>& w) {
  return w.empty()
             ? 0
             : (w.size() - 1) * kWordBits + static_cast<std::size_t>(std::bit_width(w.back()));
}

template <unsigned B>
std::size_t WriteBits(const Natural& value, DigitValue* out) {
  constexpr Word kMask = (Word{1} << B) - 1;
  const auto& w = value.words;
  const std::size_t n = std::max<std::size_t>((BitWidth(w) + B - 1) / B, 1);
  const std::size_t groups = (n - 1) / kGroup;  // the top digits go one by one
  DigitValue* end = out + n;
  for (std::size_t g = 0; g < groups; ++g) {
    const Word field = BitsAt(w.data(), w.size(), g * kGroup * B);
    DigitValue* at = end - (g + 1) * kGroup;
    for (std::size_t k = 0; k < kGroup; ++k) {
      at[kGroup - 1 - k] = static_cast<DigitValue>((field >> (k * B)) & kMask);
    }
  }
  const Word top = BitsAt(w.data(), w.size(), groups * kGroup * B);
  for (std::size_t k = 0; k < n - groups * kGroup; ++k) {
    end[-1 - static_cast<std::ptrdiff_t>(groups * kGroup + k)] =
        static_cast<DigitValue>((top >> (k * B)) & kMask);
  }
  return n;
}

template <unsigned B>
void ReadBits(std::span<const DigitValue> digits, Natural& value) {
  const std::size_t n = digits.size();
  std::vector<Word> w((n * B + kWordBits - 1) / kWordBits + 1);
  std::size_t size = 0;
  DoubleWord pending = 0;
  unsigned held = 0;
  // One field from the count digits ending at end, the last the lowest.
  const auto field = [](const DigitValue* end, std::size_t count) {
    Word x = 0;
    for (std::size_t k = 0; k < count; ++k)
      x |= Word{end[-1 - static_cast<std::ptrdiff_t>(k)]} << (k * B);
    return x;
  };
  const auto take = [&](Word x, unsigned bits) {
    pending |= DoubleWord{x} << held;
    held += bits;
    if (held >= kWordBits) {
      w[size++] = static_cast<Word>(pending);
      pending >>= kWordBits;
      held -= kWordBits;
    }
  };
  const DigitValue* end = digits.data() + n;
  const std::size_t groups = n / kGroup;
  for (std::size_t g = 0; g < groups; ++g) take(field(end - g * kGroup, kGroup), kGroup * B);
  const std::size_t rest = n - groups * kGroup;
  take(field(end - groups * kGroup, rest), static_cast<unsigned>(rest * B));
  if (held) w[size++] = static_cast<Word>(pending);
  w.resize(size);
  value.words = std::move(w);
  Trim(value);
}

}  // namespace

void DigitsToNaturalByBits(std::span<const DigitValue> digits, unsigned bits, Natural& value) {
  switch (bits) {
    case 1:
      return ReadBits<1>(digits, value);
    case 2:
      return ReadBits<2>(digits, value);
    case 3:
      return ReadBits<3>(digits, value);
    case 4:
      return ReadBits<4>(digits, value);
    default:
      return ReadBits<5>(digits, value);
  }
}

std::size_t NaturalToDigitsByBits(const Natural& value, unsigned bits, DigitValue* out) {
  switch (bits) {
    case 1:
      return WriteBits<1>(value, out);
    case 2:
      return WriteBits<2>(value, out);
    case 3:
      return WriteBits<3>(value, out);
    case 4:
      return WriteBits<4>(value, out);
    default:
      return WriteBits<5>(value, out);
  }
}

}  // namespace tessarin::detail

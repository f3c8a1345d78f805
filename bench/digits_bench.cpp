// The digit-string routines at 1,000 and 30,000 digits, to show how each one's
// cost grows: sums and differences with the length, a product with the product
// of the lengths, a division with the dividend's length times the divisor's.
// The program's own calls have one short operand (a base up to 36, a digit's
// value), so products and divisions are measured that way and with two long
// operands too.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>

#include "reference/digits.h"

namespace tessarin {
namespace {

// Random digits without a leading zero; a fixed seed keeps runs comparable.
DigitString RandomDigits(std::size_t length, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  DigitString s(length, '0');
  for (char& c : s) c = static_cast<char>('0' + digit(rng));
  if (s[0] == '0') s[0] = '7';
  return s;
}

std::size_t Digits(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

void StripZerosBench(benchmark::State& state) {
  // The copy is timed too: StripZeros works in place.
  const DigitString padded = DigitString(Digits(state) - 1, '0') + "1";
  for (auto _ : state) {
    DigitString s = padded;
    StripZeros(s);
    benchmark::DoNotOptimize(s);
  }
}

void AddDigitsBench(benchmark::State& state) {
  const DigitString a = RandomDigits(Digits(state), 1);
  const DigitString b = RandomDigits(Digits(state), 2);
  DigitString sum;
  for (auto _ : state) {
    AddDigits(a, b, sum);
    benchmark::DoNotOptimize(sum);
  }
}

void SubtractDigitsBench(benchmark::State& state) {
  DigitString a = RandomDigits(Digits(state), 3);
  a[0] = '9';
  DigitString b = RandomDigits(Digits(state), 4);
  b[0] = '1';
  DigitString difference;
  for (auto _ : state) {
    SubtractDigits(a, b, difference);
    benchmark::DoNotOptimize(difference);
  }
}

void MultiplyDigitsByBaseBench(benchmark::State& state) {
  const DigitString a = RandomDigits(Digits(state), 5);
  const DigitString base = "36";
  DigitString product;
  for (auto _ : state) {
    MultiplyDigits(a, base, product);
    benchmark::DoNotOptimize(product);
  }
}

// Two operands of half the length each, so the product has the full length.
void MultiplyDigitsHalvesBench(benchmark::State& state) {
  const DigitString a = RandomDigits(Digits(state) / 2, 6);
  const DigitString b = RandomDigits(Digits(state) / 2, 7);
  DigitString product;
  for (auto _ : state) {
    MultiplyDigits(a, b, product);
    benchmark::DoNotOptimize(product);
  }
}

// '36' to the power that gives the length: one multiplication per unit of the
// exponent, each over the running product, so the cost grows with the square.
void PowerDigitsBench(benchmark::State& state) {
  const auto exponent = static_cast<long>(static_cast<double>(Digits(state)) / std::log10(36.0));
  const DigitString exponent_text = std::to_string(exponent);
  DigitString power;
  for (auto _ : state) {
    PowerDigits("36", exponent_text, power);
    benchmark::DoNotOptimize(power);
  }
  state.counters["exponent"] = static_cast<double>(exponent);
}

void DivideDigitsByBaseBench(benchmark::State& state) {
  const DigitString dividend = RandomDigits(Digits(state), 8);
  const DigitString base = "36";
  DigitString quotient;
  DigitString remainder;
  for (auto _ : state) {
    DivideDigits(dividend, base, quotient, remainder);
    benchmark::DoNotOptimize(quotient);
  }
}

// A divisor of half the dividend's length: as many steps as divisor digits.
void DivideDigitsByHalfBench(benchmark::State& state) {
  const DigitString dividend = RandomDigits(Digits(state), 9);
  const DigitString divisor = RandomDigits(Digits(state) / 2, 10);
  DigitString quotient;
  DigitString remainder;
  for (auto _ : state) {
    DivideDigits(dividend, divisor, quotient, remainder);
    benchmark::DoNotOptimize(quotient);
  }
}

BENCHMARK(StripZerosBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddDigitsBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SubtractDigitsBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MultiplyDigitsByBaseBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MultiplyDigitsHalvesBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PowerDigitsBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(DivideDigitsByBaseBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DivideDigitsByHalfBench)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarin

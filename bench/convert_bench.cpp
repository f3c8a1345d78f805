// ConvertNumber in process against GMP (mpz_set_str and mpz_get_str), on the
// seven cases of the whole-process comparison, whole and in its two phases:
// into binary (the number's text to a value) and out of binary (the value to
// the answer's text). Each row counts the allocations and the bytes allocated
// per conversion, ours through a counting operator new, GMP's through its
// memory functions. The cold rows time the whole conversion of the long
// cases after a flush of the branch predictors, as a fresh process on
// another processor meets them; the warm rows learn every branch from the
// repetitions before. bench/compare.py runs these rows interleaved and
// reports the ratios; run alone, this is an ordinary Google Benchmark
// program.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "convert/answer_check.h"
#include "convert/convert.h"
#include "convert/convert_number.h"

extern "C" std::uint64_t FlushBranchPredictor(void);

namespace {

// What this process has allocated; only the benchmark counts.
struct AllocationCount {
  std::size_t calls = 0;
  std::size_t bytes = 0;
};
AllocationCount allocations;

void* Allocate(std::size_t size) {
  ++allocations.calls;
  allocations.bytes += size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* GmpAllocate(std::size_t size) {
  ++allocations.calls;
  allocations.bytes += size;
  return std::malloc(size);
}

void* GmpReallocate(void* p, std::size_t, std::size_t size) {
  ++allocations.calls;
  allocations.bytes += size;
  return std::realloc(p, size);
}

void GmpFree(void* p, std::size_t) {
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tessarin {
namespace {

struct Case {
  const char* name;
  unsigned from;
  unsigned to;
  std::size_t symbols;
};

constexpr Case kCases[] = {{"S1", 36, 10, 255},   {"S2", 16, 10, 1024}, {"S3", 10, 2, 9800},
                           {"S4", 36, 10, 21000}, {"S5", 2, 36, 32767}, {"S6", 10, 36, 32767},
                           {"S7", 10, 16, 32767}};

// A seeded random number of count symbols whose first symbol is not 0.
std::string RandomNumber(unsigned base, std::size_t count) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937_64 random(count * 37 + base);
  std::string num(1, kAlphabet[1 + random() % (base - 1)]);
  while (num.size() < count) num += kAlphabet[random() % base];
  return num;
}

void CountAllocations(benchmark::State& state, const AllocationCount& before) {
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(allocations.calls - before.calls) / iterations;
  state.counters["KiB"] =
      static_cast<double>(allocations.bytes - before.bytes) / 1024.0 / iterations;
}

// Cold: each conversion after a flush of the branch predictors, which the
// clock does not count.
template <bool kCold>
void FlushIfCold(benchmark::State& state) {
  if constexpr (kCold) {
    state.PauseTiming();
    benchmark::DoNotOptimize(FlushBranchPredictor());
    state.ResumeTiming();
  }
}

template <bool kCold>
void OursWhole(benchmark::State& state, const Case& c) {
  const std::string num = RandomNumber(c.from, c.symbols);
  const std::string base = std::to_string(c.from), toBase = std::to_string(c.to);
  std::string result;
  const AllocationCount before = allocations;
  for (auto _ : state) {
    FlushIfCold<kCold>(state);
    ConvertNumber(num, base, toBase, result);
    benchmark::DoNotOptimize(result.data());
  }
  CountAllocations(state, before);
}

void OursIn(benchmark::State& state, const Case& c) {
  const std::string num = RandomNumber(c.from, c.symbols);
  const AllocationCount before = allocations;
  for (auto _ : state) {
    Natural value;
    ReadNumber(num, c.from, value, {});
    benchmark::DoNotOptimize(value.words.data());
  }
  CountAllocations(state, before);
}

void OursOut(benchmark::State& state, const Case& c) {
  Natural value;
  const NumberShape shape = ReadNumber(RandomNumber(c.from, c.symbols), c.from, value, {});
  const std::size_t width =
      c.from != 10 && c.to == 10 ? DecimalAnswerLength(c.from, shape.count, false, 0) : 0;
  std::string result;
  const AllocationCount before = allocations;
  for (auto _ : state) {
    WriteNumber(value, c.to, width, result, {});
    benchmark::DoNotOptimize(result.data());
  }
  CountAllocations(state, before);
}

template <bool kCold>
void GmpWhole(benchmark::State& state, const Case& c) {
  const std::string num = RandomNumber(c.from, c.symbols);
  mpz_t value;
  mpz_init(value);
  std::string result(c.symbols * 6 + 2, '\0');  // room for any answer of these cases
  const AllocationCount before = allocations;
  for (auto _ : state) {
    FlushIfCold<kCold>(state);
    mpz_set_str(value, num.c_str(), static_cast<int>(c.from));
    mpz_get_str(result.data(), static_cast<int>(c.to), value);
    benchmark::DoNotOptimize(result.data());
  }
  CountAllocations(state, before);
  mpz_clear(value);
}

void GmpIn(benchmark::State& state, const Case& c) {
  const std::string num = RandomNumber(c.from, c.symbols);
  mpz_t value;
  mpz_init(value);
  const AllocationCount before = allocations;
  for (auto _ : state) {
    mpz_set_str(value, num.c_str(), static_cast<int>(c.from));
    benchmark::DoNotOptimize(value);
  }
  CountAllocations(state, before);
  mpz_clear(value);
}

void GmpOut(benchmark::State& state, const Case& c) {
  mpz_t value;
  mpz_init(value);
  mpz_set_str(value, RandomNumber(c.from, c.symbols).c_str(), static_cast<int>(c.from));
  std::string result(c.symbols * 6 + 2, '\0');
  const AllocationCount before = allocations;
  for (auto _ : state) {
    mpz_get_str(result.data(), static_cast<int>(c.to), value);
    benchmark::DoNotOptimize(result.data());
  }
  CountAllocations(state, before);
  mpz_clear(value);
}

// The answer's check alone, which every whole conversion above includes: its
// share of whole/ours/<case> is its cost.
void OursCheck(benchmark::State& state, const Case& c) {
  const std::string num = RandomNumber(c.from, c.symbols);
  std::string result;
  ConvertNumber(num, std::to_string(c.from), std::to_string(c.to), result);
  for (auto _ : state) {
    CheckAnswer(num, c.from, result, c.to);
    benchmark::ClobberMemory();
  }
}

const int kCheckRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("check/ours/") + c.name).c_str(), OursCheck, c)
        ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}();

// Rows are named phase/tool/case, e.g. "whole/ours/S4", so that compare.py
// pairs each of ours with GMP's.
const int kRegistered = [] {
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  using Row = void (*)(benchmark::State&, const Case&);
  const struct {
    const char* phase;
    Row ours;
    Row gmp;
    bool cold;
  } phases[] = {{"whole", OursWhole<false>, GmpWhole<false>, false},
                {"in", OursIn, GmpIn, false},
                {"out", OursOut, GmpOut, false},
                {"cold", OursWhole<true>, GmpWhole<true>, true}};
  for (const auto& phase : phases) {
    for (const Case& c : kCases) {
      // A flush takes about a millisecond: cold rows only for the long cases,
      // with a set count of conversions.
      if (phase.cold && c.symbols < 9000) continue;
      const std::string suffix = std::string("/") + c.name;
      for (const auto& [tool, row] :
           {std::pair{"/ours", phase.ours}, std::pair{"/gmp", phase.gmp}}) {
        auto* b = benchmark::RegisterBenchmark((std::string(phase.phase) + tool + suffix).c_str(),
                                               row, c);
        b->Unit(benchmark::kMicrosecond);
        if (phase.cold) b->Iterations(20);
      }
    }
  }
  return 0;
}();

}  // namespace
}  // namespace tessarin

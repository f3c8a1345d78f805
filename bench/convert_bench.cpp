// ConvertNumber in process against GMP (mpz_set_str and mpz_get_str), on the
// seven cases of the whole-process comparison, whole and in its two phases:
// into binary (the number's text to a value) and out of binary (the value to
// the answer's text). Each row counts the allocations and the bytes allocated
// per conversion, ours through a counting operator new, GMP's through its
// memory functions. The cold rows time the whole conversion of the long
// cases after a flush of the branch predictors, as a fresh process on
// another processor meets them; the warm rows learn every branch from the
// repetitions before. Run alone, this is an ordinary Google Benchmark
// program.
//
// With --paired it is a harness that can judge a ratio instead: for each case
// it times a batch of ours and a batch of GMP's, each batch long enough for
// the clock (at least --batch-ms), the two in alternating order, and prints
// the median of the pairs' ratios with their 10th to 90th percentile spread;
// it does that --runs times, so that the runs' agreement shows what a figure
// is worth. bench/compare.py reads both outputs.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// --- The paired harness ------------------------------------------------------

struct PairedOptions {
  int pairs = 200;
  int runs = 2;
  double batchSeconds = 0.002;
  std::string cases;  // comma-separated names; empty for all
};

template <typename F>
double TimeBatch(long calls, F& f) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const double at = fraction * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - low);
}

// Calls per batch: the fewest that make the faster one's batch last the
// batch time, from the fastest of a few timed calls of each.
template <typename Ours, typename Theirs>
long CallsPerBatch(Ours& ours, Theirs& theirs, double batchSeconds) {
  double fastest = 1e9;
  for (int i = 0; i < 5; ++i) {
    fastest = std::min({fastest, TimeBatch(1, ours), TimeBatch(1, theirs)});
  }
  return std::max(1L, static_cast<long>(std::ceil(batchSeconds / fastest)));
}

// One line per run: case, run, calls per batch, the median time per call of
// each (microseconds), the median ratio and its 10th and 90th percentiles.
void PairCase(const Case& c, const PairedOptions& options) {
  const std::string num = RandomNumber(c.from, c.symbols);
  const std::string base = std::to_string(c.from), toBase = std::to_string(c.to);
  std::string result;
  auto ours = [&] {
    ConvertNumber(num, base, toBase, result);
    benchmark::DoNotOptimize(result.data());
  };
  mpz_t value;
  mpz_init(value);
  std::string gmpResult(c.symbols * 6 + 2, '\0');
  auto theirs = [&] {
    mpz_set_str(value, num.c_str(), static_cast<int>(c.from));
    mpz_get_str(gmpResult.data(), static_cast<int>(c.to), value);
    benchmark::DoNotOptimize(gmpResult.data());
  };
  ours();
  theirs();
  std::string expected(gmpResult.c_str());
  for (char& ch : expected) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  if (result != expected) {
    std::fprintf(stderr, "%s: ConvertNumber and GMP give different answers\n", c.name);
    std::exit(1);
  }
  const long calls = CallsPerBatch(ours, theirs, options.batchSeconds);
  for (int run = 1; run <= options.runs; ++run) {
    std::vector<double> ratios, oursTimes, theirsTimes;
    for (int pair = 0; pair < options.pairs; ++pair) {
      double a, b;
      if (pair % 2 == 0) {
        a = TimeBatch(calls, ours);
        b = TimeBatch(calls, theirs);
      } else {
        b = TimeBatch(calls, theirs);
        a = TimeBatch(calls, ours);
      }
      ratios.push_back(a / b);
      oursTimes.push_back(a * 1e6 / static_cast<double>(calls));
      theirsTimes.push_back(b * 1e6 / static_cast<double>(calls));
    }
    std::printf("%s %d %ld %.3f %.3f %.4f %.4f %.4f\n", c.name, run, calls,
                Percentile(oursTimes, 0.5), Percentile(theirsTimes, 0.5), Percentile(ratios, 0.5),
                Percentile(ratios, 0.1), Percentile(ratios, 0.9));
    std::fflush(stdout);
  }
  mpz_clear(value);
}

// Reads "--name=value" into value; false when arg is not that option.
bool Option(std::string_view arg, std::string_view name, std::string& value) {
  if (arg.size() <= name.size() + 3 || arg.substr(0, 2) != "--" ||
      arg.substr(2, name.size()) != name || arg[2 + name.size()] != '=') {
    return false;
  }
  value = std::string(arg.substr(3 + name.size()));
  return true;
}

int RunPaired(int argc, char** argv) {
  PairedOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    if (std::strcmp(argv[i], "--paired") == 0) continue;
    if (Option(argv[i], "pairs", value)) {
      options.pairs = std::max(1, std::atoi(value.c_str()));
    } else if (Option(argv[i], "runs", value)) {
      options.runs = std::max(1, std::atoi(value.c_str()));
    } else if (Option(argv[i], "batch-ms", value)) {
      options.batchSeconds = std::atof(value.c_str()) / 1e3;
    } else if (Option(argv[i], "cases", value)) {
      options.cases = "," + value + ",";
    } else {
      std::fprintf(stderr,
                   "usage: %s --paired [--pairs=200] [--runs=2] [--batch-ms=2] [--cases=S1,...]\n",
                   argv[0]);
      return 2;
    }
  }
  std::printf("# case run calls ours_us gmp_us ratio p10 p90 (GMP %s)\n", gmp_version);
  for (const Case& c : kCases) {
    if (options.cases.empty() ||
        options.cases.find(std::string(",") + c.name + ",") != std::string::npos) {
      PairCase(c, options);
    }
  }
  return 0;
}

}  // namespace
}  // namespace tessarin

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paired") == 0) return tessarin::RunPaired(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

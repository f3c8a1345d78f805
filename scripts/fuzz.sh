#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, all at once,
# on a working copy of its seed corpus. Fails on any finding: the input that
# shows it is left in build-fuzz/findings/.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_FUZZ=ON \
  -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}"

# target  longest input: a reader's input repeats its first half to pass the text
# limit; the paper reference costs the cube of the number's length; the engine
# against GMP takes numbers of up to 32,767 symbols and a header.
targets=(
  "answer_reader 8192"
  "conversion 320"
  "digits 4096"
  "engine 32800"
)

rm -rf "$build/findings"
mkdir -p "$build/findings"
pids=()
for entry in "${targets[@]}"; do
  target=${entry% *}
  max_len=${entry#* }
  mkdir -p "$build/corpus/$target"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$build/corpus/$target" "tests/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]% *}
  if wait "${pids[$i]}"; then
    echo "fuzz $target: $(grep -m1 '^Done' "$build/findings/$target.log")"
  else
    echo "fuzz $target: FINDING (log and input in $build/findings)"
    tail -n 40 "$build/findings/$target.log"
    failed=1
  fi
done
exit "$failed"

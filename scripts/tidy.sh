#!/usr/bin/env bash
# Checks the naming rules of .clang-tidy on every source of src/:
#   scripts/tidy.sh BUILD [WINDOWS_BUILD]
# BUILD is a configured tree with compile_commands.json; the Windows units
# are checked from WINDOWS_BUILD's, with the mingw-w64 compiler's C++ and C
# library folders (its intrinsics are g++'s own, which clang cannot read),
# when it is given. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh BUILD [WINDOWS_BUILD]}
windows_build=${2:-}
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
[[ -n $tidy ]] || { echo "scripts/tidy.sh: clang-tidy is not installed" >&2; exit 1; }
jobs=${JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}

mapfile -t posix < <(find src -name '*.cpp' ! -name '*_windows.cpp' | sort)
# The tree's own warning options are g++'s, some unknown to clang, and -Werror
# would make each of those an error here.
common=(--quiet --extra-arg=-Wno-unknown-warning-option)
status=0
printf '%s\n' "${posix[@]}" | xargs -P "$jobs" -n 4 "$tidy" "${common[@]}" -p "$build" \
  >"$build/tidy.log" 2>/dev/null || status=1
if [[ -n $windows_build ]]; then
  mapfile -t windows < <(find src -name '*_windows.cpp' | sort)
  compiler=x86_64-w64-mingw32-g++-posix
  include_args=()
  while read -r folder; do
    include_args+=("--extra-arg=-isystem$folder")
  done < <(echo | "$compiler" -xc++ -E -v - 2>&1 |
    sed -n '/#include <...> search starts here/,/End of search list/p' | sed -n 's/^ //p' |
    grep -E 'c\+\+|mingw32/include$')
  printf '%s\n' "${windows[@]}" | xargs -P "$jobs" -n 2 "$tidy" "${common[@]}" -p "$windows_build" \
    --extra-arg=--target=x86_64-w64-mingw32 "${include_args[@]}" 2>/dev/null >>"$build/tidy.log" ||
    status=1
fi
if ((status)) || grep -q 'error:\|warning:' "$build/tidy.log"; then
  grep -E 'error:|warning:' "$build/tidy.log" | sort -u
  echo "scripts/tidy.sh: the naming rules do not hold, or clang-tidy could not read a source (see $build/tidy.log)" >&2
  exit 1
fi
echo "scripts/tidy.sh: the naming rules hold in every source of src/"

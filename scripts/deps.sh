#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are
# missing. Does nothing on a machine that has them all.
set -euo pipefail

# command-or-file  package
needs=(
  "cmake cmake"
  "g++ g++"
  "/usr/include/gtest/gtest.h libgtest-dev"
  "/usr/include/gmock/gmock.h libgmock-dev"
  "/usr/include/benchmark/benchmark.h libbenchmark-dev"
  "/usr/include/gmpxx.h libgmp-dev"
  "tmux tmux"
  "bc bc"
  "python3 python3"
  "strace strace"
  "valgrind valgrind"
  "groff groff-base"
  "man man-db"
  "lexgrog man-db"
  "dpkg-deb dpkg"
  "dpkg-shlibdeps dpkg-dev"
  "readelf binutils"
)

missing=()
for entry in "${needs[@]}"; do
  what=${entry% *}
  package=${entry##* }
  if [[ $what == /* ]]; then
    [[ -e $what ]] || missing+=("$package")
  else
    command -v "$what" >/dev/null 2>&1 || missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

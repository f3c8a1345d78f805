#!/usr/bin/env bash
# The package step of the make targets, scripts/deps.sh, on a stand-in system:
# a PATH of stubs that log what they are asked and hold only the tools that a
# case gives. Nothing is installed for real.
# Usage: deps_test.sh DEPS_SCRIPT
set -euo pipefail
deps=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# case  group  user id  tools on PATH  NO_DEPS  status  words said  calls made
# ("-" for none; words are what stdout or stderr must hold, calls the log).
cases=(
  "nothing-missing|run|1000|c++ cmake apt-get|-|0|-|-"
  "root-installs|run|0|apt-get|-|0|Installing the packages that this step needs: g++ cmake|apt-get update -qq;apt-get install -y -qq g++ cmake"
  "user-through-sudo|run|1000|apt-get sudo|-|0|Installing the packages that this step needs: g++ cmake|sudo apt-get update -qq;apt-get update -qq;sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq g++ cmake;apt-get install -y -qq g++ cmake"
  "user-without-sudo|run|1000|apt-get|-|1|missing g++ cmake, and installing them needs root, which neither this user nor sudo gives: run 'scripts/deps.sh run' as root, or set NO_DEPS=1 to skip this step.|-"
  "no-apt-get|run|0|-|-|1|missing g++ cmake, and there is no apt-get here: install them with this system's package manager, or set NO_DEPS=1 to skip this step.|-"
  "skipped|run|1000|-|1|0|-|-"
  "fuzz-brings-clang|fuzz|0|c++ cmake apt-get|-|0|Installing the packages that this step needs: clang|apt-get update -qq;apt-get install -y -qq clang"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name group uid tools no_deps want_status want_words want_calls <<<"$entry"
  bin=$scratch/$name/bin
  log=$scratch/$name/log
  mkdir -p "$bin"
  : >"$log"
  # What every system has, and a clang-free, cmake-free rest.
  for tool in bash env grep; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  printf '#!/bin/sh\n' >"$bin/dpkg"
  for tool in $tools; do
    [[ $tool == - ]] && continue
    case $tool in
      sudo) printf '#!/bin/sh\necho "sudo $*" >>%s\nexec "$@"\n' "$log" >"$bin/sudo" ;;
      *) printf '#!/bin/sh\necho "%s $*" >>%s\n' "$tool" "$log" >"$bin/$tool" ;;
    esac
  done
  chmod +x "$bin"/*
  [[ $no_deps == - ]] && no_deps=""
  status=0
  said=$(cd "$scratch/$name" && env -i PATH="$bin" HOME="$scratch" NO_DEPS="$no_deps" \
    bash "$deps" "$group" 2>&1) || status=$?
  [[ $status == "$want_status" ]] || fail "$name: status $status, want $want_status; said:
$said"
  if [[ $want_words == - ]]; then
    [[ -z $said ]] || fail "$name: said, where it should say nothing:
$said"
  else
    [[ $said == *"$want_words"* ]] || fail "$name: said
$said
want it to hold
$want_words"
    (($(wc -l <<<"$said") == 1)) || fail "$name: said more than one line:
$said"
  fi
  calls=$(paste -sd ';' "$log")
  [[ $want_calls == - ]] && want_calls=""
  [[ $calls == "$want_calls" ]] || fail "$name: called
$calls
want
$want_calls"
  echo "$name: ok"
done

# Where there is no bash, as on the BSDs' base systems: NO_DEPS=1 needs only
# sh, and the installing says in one line what it takes.
bin=$scratch/no-bash/bin
mkdir -p "$bin"
sh=$(command -v dash || command -v sh)
ln -s "$sh" "$bin/sh"
for tool in env grep; do ln -s "$(command -v $tool)" "$bin/$tool"; done
for no_deps in 1 ""; do
  status=0
  said=$(env -i PATH="$bin" HOME="$scratch" NO_DEPS="$no_deps" "$bin/sh" "$deps" run 2>&1) ||
    status=$?
  if [[ $no_deps == 1 ]]; then
    [[ $status == 0 && -z $said ]] || fail "no-bash with NO_DEPS=1: status $status, said:
$said"
  else
    [[ $status == 1 && $said == *"there is no bash here"* && $(wc -l <<<"$said") == 1 ]] ||
      fail "no-bash: status $status, said:
$said"
  fi
done
echo "no-bash: ok"

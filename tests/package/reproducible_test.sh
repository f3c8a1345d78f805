#!/usr/bin/env bash
# Two builds of one source in two folders give the same program and the same
# Debian package, byte for byte, with SOURCE_DATE_EPOCH unset: the source is
# copied to two folders of different lengths and built there with make, the
# program and then the package.
# Usage: reproducible_test.sh SOURCE SCRATCH
set -euo pipefail
source=$(realpath "$1") scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
unset SOURCE_DATE_EPOCH MAKEFLAGS MFLAGS MAKELEVEL CMAKE_FLAGS
export NO_DEPS=1 LC_ALL=C.UTF-8

rm -rf "$scratch"
folders=("$scratch/one/tessarin" "$scratch/a-second-and-longer-folder/tessarin")
for folder in "${folders[@]}"; do
  mkdir -p "$folder"
  # The files git tracks, as they are in the working tree.
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$folder"
  make --no-print-directory -C "$folder" build >"$folder.log" 2>&1 &&
    make --no-print-directory -C "$folder" package >>"$folder.log" 2>&1 || {
    cat "$folder.log"
    fail "the build in $folder failed"
  }
done

one=${folders[0]} two=${folders[1]}
compare() {
  local what=$1 first=$2 second=$3
  [[ -f $first && -f $second ]] || fail "no $what: $first, $second"
  if ! cmp "$first" "$second"; then
    # (Into a file first: head would quit before cmp ends.)
    cmp -l "$first" "$second" >"$scratch/differences" || true
    echo "$(wc -l <"$scratch/differences") bytes differ, the first at:"
    head -n 20 "$scratch/differences"
    fail "the two builds' $what differ"
  fi
  echo "$what: the same, $(wc -c <"$first") bytes ($(sha256sum "$first" | cut -c1-16))"
}
compare program "$one/build/tessarin" "$two/build/tessarin"
compare "package's program" "$one/build/package/tessarin" "$two/build/package/tessarin"
debs=("$one"/build/tessarin_*.deb)
compare package "${debs[0]}" "$two/build/${debs[0]##*/}"
# Neither holds a folder of the build.
for folder in "${folders[@]}"; do
  if grep -lF "$scratch" "$folder/build/tessarin" "$folder/build/package/tessarin"; then
    fail "a program holds the path of its build folder"
  fi
done
echo "reproducible: ok"

#!/usr/bin/env bash
# The README's picture can be re-made: the renderer drives the real program
# in tmux and draws each answer and the result in its own colour.
# Usage: screenshot_test.sh RENDERER PROGRAM
set -euo pipefail
renderer=$1 program=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
svg=$scratch/dialogue.svg
python3 "$renderer" "$program" "$svg" --text >"$scratch/screen.txt" || fail "the renderer failed"

python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$svg" ||
  fail "the picture is no well-formed SVG"
grep -qx 'FF in base 16 converted to base 10 is 255.' "$scratch/screen.txt" ||
  fail "the screen has no result line:
$(cat "$scratch/screen.txt")"

# Palette: light blue, light green, yellow, light red, light cyan on blue.
for drawn in 'fill="#5555FF">ff</text>' 'fill="#55FF55">16</text>' 'fill="#FFFF55">10</text>' \
  'fill="#5555FF">FF</text>' 'fill="#FF5555">255</text>' 'fill="#55FFFF">Tessarin 2.00</text>' \
  'fill="#0000AA"/>' 'fill="#AAAAAA">Number to convert : </text>'; do
  grep -qF -- "$drawn" "$svg" || fail "the picture lacks $drawn"
done
echo "the picture shows the dialogue in colour"

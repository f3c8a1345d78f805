#!/usr/bin/env bash
# The README's picture can be re-made: the script runs the real program in a
# real xterm, and the PNG it takes shows the dialogue's colours: the blue of
# the title, the light blue number, light green base, yellow target base and
# light red result. Skipped (77) where the X tools are not installed.
# Usage: screenshot_test.sh SCRIPT PROGRAM
set -euo pipefail
script=$1 program=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xterm xdotool xwd convert; do
  command -v "$tool" >/dev/null && continue
  [[ ${TESSARIN_REQUIRE_TOOLS:-} == 1 ]] && fail "the picture needs $tool (scripts/deps.sh picture)"
  echo "skipped: no $tool (scripts/deps.sh picture)"
  exit 77
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
png=$scratch/dialogue.png
"$script" "$program" "$png" || fail "the script failed"

[[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no PNG written"
size=$(convert "$png" -format '%w %h' info:)
read -r width height <<<"$size"
((width > 600 && height > 300)) || fail "the window is only $size"
colours=$(convert "$png" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
for colour in "#0000AA" "#5555FF" "#55FF55" "#FFFF55" "#FF5555" "#55FFFF" "#AAAAAA"; do
  grep -qx "$colour" <<<"$colours" || fail "the picture has no $colour"
done
echo "the picture shows the dialogue in colour"

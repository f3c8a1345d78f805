#!/usr/bin/env bash
# The manual page renders with no warning in groff and man, man-db can read
# its NAME line for whatis and apropos, it has the sections a reader looks
# for, and it says nothing of what the program keeps to itself.
# Usage: manpage_test.sh PAGE
set -euo pipefail
page=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
# Skipped (77) where a tool is missing; with TESSARIN_REQUIRE_TOOLS=1 a failure.
for tool in groff man lexgrog; do
  command -v "$tool" >/dev/null 2>&1 && continue
  [[ ${TESSARIN_REQUIRE_TOOLS:-} == 1 ]] && fail "the manual page test needs $tool, which is not installed"
  echo "skipped: the manual page test needs $tool, which is not installed"
  exit 77
done

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed: $warnings"
[[ -z $warnings ]] || fail "groff warns: $warnings"

rendered=$(mktemp)
trap 'rm -f "$rendered"' EXIT
warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -P cat -l "$page" 2>&1 >"$rendered") ||
  fail "man -l failed: $warnings"
[[ -z $warnings ]] || fail "man -l warns: $warnings"

whatis=$(lexgrog "$page") || fail "lexgrog cannot parse the NAME section"
[[ $whatis == *'"tessarin - convert a whole number'* ]] || fail "unexpected whatis line: $whatis"

# man may embolden with backspaces when it thinks it writes to a terminal;
# prose is searched with its lines joined and justification blanks squeezed.
text=$(sed 's/.\x08//g' "$rendered")
prose=$(tr '\n' ' ' <<<"$text" | tr -s ' ')
for heading in NAME SYNOPSIS DESCRIPTION LIMITS "EXIT STATUS" ENVIRONMENT EXAMPLES; do
  grep -qx "$heading" <<<"$text" || fail "no $heading section"
done
for phrase in "Number to convert :" "In base (2 - 36) :" "To base (2 - 36) :" \
  "Redo from start" NO_COLOR dumb "255 characters" "32,767 characters" \
  "digit-group separators" "1111 0000" "A is 10" "Z, which is 35" \
  "FF in base 16 converted to base 10 is 255." "Input past end of file" "MIT licence" \
  "Illegal function call" "130" "128 plus" TESSARIN_ACCESS_CODE "cannot read the input" \
  "the conversion failed its check"; do
  grep -qF -- "$phrase" <<<"$prose" || fail "the page does not say: $phrase"
done
# The setting is for whoever installs the program; what the code opens, and the
# default code, stay out of the page.
for secret in /ENCODE /DECODE /SHOWCODE ENCODE DECODE SHOWCODE "The Code is" 519067134; do
  if grep -qiF -- "$secret" "$page"; then
    fail "the page names $secret"
  fi
done
echo "manual page renders cleanly"

#!/usr/bin/env bash
# Takes the README's picture: a real xterm on a screenless X server (Xvfb),
# running the real program, with the example's answers typed as keys; the
# window is captured as PNG once the program has printed its result and ended.
# The terminal shows the PC text screen's 16 colours, the program's own.
#   scripts/screenshot.sh PROGRAM OUT.png
set -euo pipefail
program=$(realpath "$1")
out=$2
fail() { echo "screenshot: $*" >&2; exit 1; }
for tool in Xvfb xterm xdotool xwd convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh picture installs it)"
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  # The terminal first, then its server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display number of the server's own choosing, so that runs side by side
# never meet.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=:$(head -n 1 "$scratch/display")

palette=(
  "#000000" "#AA0000" "#00AA00" "#AA5500" "#0000AA" "#AA00AA" "#00AAAA" "#AAAAAA"
  "#555555" "#FF5555" "#55FF55" "#FFFF55" "#5555FF" "#FF55FF" "#55FFFF" "#FFFFFF"
)
resources=(-xrm "XTerm*foreground: #AAAAAA" -xrm "XTerm*background: #000000"
  -xrm "XTerm*cursorColor: #AAAAAA" -xrm "XTerm*boldColors: false")
for i in "${!palette[@]}"; do resources+=(-xrm "XTerm*color$i: ${palette[$i]}"); done

# The program's window stays open after it ends, so that its last screen can
# be taken; the marker says that it has ended.
env -u NO_COLOR TERM=xterm xterm -geometry 80x24+0+0 -fa "DejaVu Sans Mono" -fs 12 \
  -title tessarin -xrm "XTerm*scrollBar: false" -xrm "XTerm*internalBorder: 8" "${resources[@]}" \
  -e sh -c '"$0"; echo $? >"$1"; exec sleep 600' "$program" "$scratch/ended" 2>"$scratch/xterm.log" &
pids+=($!)
# Found once it is mapped: focusing a window that is not yet viewable fails,
# and on a busy machine xterm may name its window before it maps it.
windows=$(xdotool search --sync --onlyvisible --name '^tessarin$')
window=$(head -n 1 <<<"$windows")
for _ in $(seq 50); do
  xdotool windowfocus --sync "$window" 2>/dev/null && break
  sleep 0.1
done
sleep 1  # the title screen and the first prompt

for answer in ff 16 10; do
  xdotool type --delay 40 "$answer"
  xdotool key Return
  sleep 0.4
done
for _ in $(seq 100); do [[ -s $scratch/ended ]] && break; sleep 0.05; done
[[ -s $scratch/ended ]] || fail "the program did not end after the three answers"
[[ $(cat "$scratch/ended") == 0 ]] || fail "the program ended with status $(cat "$scratch/ended")"
sleep 0.3  # the last drawing

xwd -silent -id "$window" >"$scratch/window.xwd"
convert "$scratch/window.xwd" -strip "png:$out"

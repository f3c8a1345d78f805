#!/usr/bin/env python3
"""Draws a real dialogue of the program as an SVG picture.

Runs the program in a detached tmux session of a fixed size, types the
answers, reads the screen back with its colours (capture-pane -p -e), and
turns each character cell into SVG text over its background colour, in the
16-colour palette of the PC text screen that the program's colours come from.

    scripts/render_screenshot.py build/tessarin doc/dialogue.svg
    scripts/render_screenshot.py build/tessarin doc/dialogue.svg --text

Only the Python standard library is used.
"""

import argparse
import html
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

COLUMNS, ROWS = 80, 24
ANSWERS = ["ff", "16", "10"]
# What the screen shows when the program waits for each answer in turn.
PROMPTS = ["Number to convert : ", "In base (2 - 36)  : ", "To base (2 - 36)  : "]
TIMEOUT = 10.0

# Colours by ANSI index (0 black, 1 red, ... 7 white, 8 to 15 bright), drawn
# as the PC text palette shows them: ANSI red is PC colour 4, and so on.
PALETTE = [
    "#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA", "#00AAAA", "#AAAAAA",
    "#555555", "#FF5555", "#55FF55", "#FFFF55", "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF",
]
DEFAULT_FG, DEFAULT_BG = 7, 0

CELL_WIDTH, CELL_HEIGHT, FONT_SIZE, PADDING = 9, 18, 15, 12


class Tmux:
    """One tmux server of our own, on a socket in a temporary folder."""

    def __init__(self, folder):
        self.socket = os.path.join(folder, "socket")
        self.config = os.path.join(folder, "tmux.conf")
        with open(self.config, "w", encoding="ascii") as out:
            out.write("set -g status off\n")

    def run(self, *args, check=True):
        result = subprocess.run(
            ["tmux", "-S", self.socket, "-f", self.config, *args],
            capture_output=True, text=True, check=False)
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def screen(self, colours=False):
        flags = ["-p", "-e"] if colours else ["-p"]
        return self.run("capture-pane", *flags, "-t", "shot", "-S", "0", "-E", str(ROWS - 1))

    def wait_for(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise RuntimeError(f"timed out waiting for {what}; the screen shows:\n{self.screen()}")


def run_dialogue(program):
    """Types the answers and returns the final screen, with and without colours."""
    folder = tempfile.mkdtemp(prefix="tessarin-shot-")
    tmux = Tmux(folder)
    # The program runs in a clean environment that asks for colour; once it
    # ends, a sleep keeps the pane (and its last screen) alive to be read.
    command = (f"env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 "
               f"{shlex.quote(os.path.abspath(program))}; exec sleep 60")
    try:
        tmux.run("new-session", "-d", "-s", "shot", "-x", str(COLUMNS), "-y", str(ROWS), command)
        for prompt, answer in zip(PROMPTS, ANSWERS):
            tmux.wait_for(lambda p=prompt: waiting_at(tmux.screen(), p), f"the prompt {prompt!r}")
            tmux.run("send-keys", "-t", "shot", "-l", answer)
            tmux.wait_for(lambda p=prompt + answer: waiting_at(tmux.screen(), p),
                          f"the echo of {answer!r}")
            tmux.run("send-keys", "-t", "shot", "Enter")
        tmux.wait_for(
            lambda: tmux.run("display-message", "-p", "-t", "shot",
                             "#{pane_current_command}").strip() == "sleep",
            "the program to end")
        return tmux.screen(colours=True), tmux.screen()
    finally:
        tmux.run("kill-server", check=False)
        shutil.rmtree(folder, ignore_errors=True)


def waiting_at(screen, prompt):
    """True when the last line that holds anything reads exactly this."""
    lines = [line for line in screen.splitlines() if line.strip()]
    return bool(lines) and lines[-1] == prompt.rstrip()


class Cell:
    __slots__ = ("char", "fg", "bg", "bold")

    def __init__(self, char, fg, bg, bold):
        self.char, self.fg, self.bg, self.bold = char, fg, bg, bold


SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][0-9A-Za-z])")


class Pen:
    """The SGR state while the captured text is read."""

    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.reverse = DEFAULT_FG, DEFAULT_BG, False, False

    def apply(self, parameters):
        codes = [int(p) if p else 0 for p in re.split("[;:]", parameters)] if parameters else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.reset()
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif 90 <= code <= 97:
                self.fg = code - 90 + 8
            elif code == 39:
                self.fg = DEFAULT_FG
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            elif code == 49:
                self.bg = DEFAULT_BG
            elif code in (38, 48) and i + 1 < len(codes):
                colour, used = extended_colour(codes[i + 1:])
                if code == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                i += used
            i += 1

    def cell(self, char):
        fg, bg = (self.bg, self.fg) if self.reverse else (self.fg, self.bg)
        return Cell(char, fg, bg, self.bold)


def extended_colour(codes):
    """38;5;n or 38;2;r;g;b: a palette index, or an #RRGGBB text beyond it."""
    if codes[0] == 5 and len(codes) > 1:
        n = codes[1]
        if n < 16:
            return n, 2
        if n < 232:
            n -= 16
            steps = [0, 95, 135, 175, 215, 255]
            return "#%02X%02X%02X" % (steps[n // 36], steps[n // 6 % 6], steps[n % 6]), 2
        level = 8 + 10 * (n - 232)
        return "#%02X%02X%02X" % (level, level, level), 2
    if codes[0] == 2 and len(codes) > 3:
        return "#%02X%02X%02X" % tuple(codes[1:4]), 4
    return DEFAULT_FG, 1


def parse_screen(captured):
    """The captured lines as rows of cells; the pen carries across lines."""
    pen = Pen()
    rows = []
    for line in captured.split("\n")[:ROWS]:
        row = []
        position = 0
        for match in SGR.finditer(line):
            row += [pen.cell(c) for c in OTHER_ESCAPE.sub("", line[position:match.start()])]
            pen.apply(match.group(1))
            position = match.end()
        row += [pen.cell(c) for c in OTHER_ESCAPE.sub("", line[position:])]
        rows.append(row[:COLUMNS])
    while rows and all(cell.char == " " and cell.bg == DEFAULT_BG for cell in rows[-1]):
        rows.pop()
    return rows


def colour(value):
    return PALETTE[value] if isinstance(value, int) else value


def runs(row, key):
    """Consecutive cells of a row that share key(cell): (start, cells)."""
    start = 0
    while start < len(row):
        end = start
        while end < len(row) and key(row[end]) == key(row[start]):
            end += 1
        yield start, row[start:end]
        start = end


def render_svg(rows):
    width = COLUMNS * CELL_WIDTH + 2 * PADDING
    height = max(len(rows), 1) * CELL_HEIGHT + 2 * PADDING
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">',
        f'<rect width="{width}" height="{height}" rx="6" fill="{PALETTE[DEFAULT_BG]}"/>',
        f'<g font-family="DejaVu Sans Mono, Consolas, Menlo, monospace" '
        f'font-size="{FONT_SIZE}" xml:space="preserve">',
    ]
    for number, row in enumerate(rows):
        top = PADDING + number * CELL_HEIGHT
        for start, cells in runs(row, lambda cell: cell.bg):
            if cells[0].bg != DEFAULT_BG:
                out.append(f'<rect x="{PADDING + start * CELL_WIDTH}" y="{top}" '
                           f'width="{len(cells) * CELL_WIDTH}" height="{CELL_HEIGHT}" '
                           f'fill="{colour(cells[0].bg)}"/>')
        baseline = top + CELL_HEIGHT - 5
        for start, cells in runs(row, lambda cell: (cell.fg, cell.bold)):
            text = "".join(cell.char for cell in cells)
            if not text.strip():
                continue
            weight = ' font-weight="bold"' if cells[0].bold else ""
            # textLength pins every run to its columns, whatever the font.
            out.append(f'<text x="{PADDING + start * CELL_WIDTH}" y="{baseline}" '
                       f'textLength="{len(cells) * CELL_WIDTH}" lengthAdjust="spacingAndGlyphs" '
                       f'fill="{colour(cells[0].fg)}"{weight}>{html.escape(text)}</text>')
    out += ["</g>", "</svg>", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the program to run, e.g. build/tessarin")
    parser.add_argument("output", help="the SVG file to write, e.g. doc/dialogue.svg")
    parser.add_argument("--text", action="store_true",
                        help="also print the screen as plain text, for a transcript")
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        sys.exit(f"{args.program}: no such program (build it first)")
    coloured, plain = run_dialogue(args.program)
    rows = parse_screen(coloured)
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(render_svg(rows))
    if args.text:
        lines = plain.split("\n")[:len(rows)]
        print("\n".join(line.rstrip() for line in lines))


if __name__ == "__main__":
    main()

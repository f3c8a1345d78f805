"""tessarin.exe in wine's console on a terminal: a private tmux server of
fixed size runs wine, keys go in with send-keys, and the screen comes back
with capture-pane, its colours parsed into cells. Wine's console draws the
console's attributes on the terminal as SGR colours, so a cell's colour is
the palette colour the program set."""

import os
import re
import shlex
import subprocess
import tempfile
import time
from pathlib import Path

# SGR colour indexes as tmux reports them: 30-37 and 90-97 (bright) are
# 0-7 and 8-15; None is the terminal's default.
SGR = re.compile(r"\x1b\[([0-9;]*)m")

# The palette colours the dialogue uses, as the SGR indexes that wine's
# console draws them with (the palette's red and blue swapped). Light grey,
# attribute 7, is the console's default, which wine draws as the default.
GREY = (7, None)
LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, YELLOW, BLUE = 12, 10, 14, 9, 11, 4


def parse_cells(captured):
    """Rows of (character, foreground, background) from capture-pane -e."""
    rows = []
    fg = bg = None
    for line in captured.split("\n"):
        row = []
        at = 0
        for match in SGR.finditer(line):
            row += [(c, fg, bg) for c in line[at:match.start()]]
            at = match.end()
            params = [int(p) if p else 0 for p in match.group(1).split(";")]
            for p in params:
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 49:
                    bg = None
        row += [(c, fg, bg) for c in line[at:]]
        rows.append(row)
    return rows


class Terminal:
    def __init__(self, env, width=80, height=24):
        self.folder = Path(tempfile.mkdtemp(prefix="tessarin-wine-tty-"))
        self.socket = str(self.folder / "tmux")
        self.env = env
        self.size = (width, height)

    def tmux(self, *args, capture=False):
        run = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                             env=self.env, capture_output=True, text=True, timeout=20)
        return run.stdout if capture else run.returncode

    def start(self, command):
        status = shlex.quote(str(self.folder / "status"))
        line = "%s; echo $? > %s.part && mv %s.part %s; exec sleep 600" % (
            command, status, status, status)
        settings = ["-e", "TERM=xterm-256color"]
        for name in ("WINEPREFIX", "WINEDEBUG", "WINEARCH", "WINEDLLOVERRIDES", "PATH", "HOME"):
            if name in self.env:
                settings += ["-e", "%s=%s" % (name, self.env[name])]
        self.tmux("start-server", ";", "set-option", "-g", "monitor-bell", "on", ";",
                  "set-option", "-g", "bell-action", "any", ";", "set-option", "-g", "status",
                  "off", ";", "new-session", "-d", "-x", str(self.size[0]), "-y",
                  str(self.size[1]), *settings, line)

    def keys(self, *names):
        self.tmux("send-keys", *names)

    def text(self, text):
        self.tmux("send-keys", "-l", text)

    def capture(self, colours=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if colours else []), capture=True)

    def wait_for(self, text, bound=20.0):
        return self.wait_for_screen(lambda screen: text in screen, bound)

    def wait_for_screen(self, test, bound=20.0):
        end = time.monotonic() + bound
        while time.monotonic() < end:
            if test(self.capture()):
                return True
            time.sleep(0.1)
        return False

    def wait_for_file(self, path, bound=20.0):
        """Until the program has written something to `path`."""
        end = time.monotonic() + bound
        while time.monotonic() < end:
            if path.exists() and path.stat().st_size > 0:
                return True
            time.sleep(0.1)
        return False

    def status(self, bound=20.0):
        end = time.monotonic() + bound
        path = self.folder / "status"
        while time.monotonic() < end:
            if path.exists() and path.read_text().strip():
                return int(path.read_text())
            time.sleep(0.1)
        return None

    def close(self):
        self.tmux("kill-server")
        subprocess.run(["rm", "-rf", str(self.folder)], check=False)


class Checks:
    def __init__(self, name):
        self.name = name
        self.problems = []

    def expect(self, ok, what):
        if not ok:
            self.problems.append(what)

    def run(self, cells, row, column, text, colour, background=None):
        """`text` at `column` of `row`, each non-blank in `colour`."""
        got = "".join(c for c, _, _ in cells[row][column:column + len(text)])
        self.expect(got == text, "row %d: %r where %r was expected" % (row, got, text))
        for c, fg, bg in cells[row][column:column + len(text)]:
            if c == " ":
                continue
            ok = fg in colour if isinstance(colour, tuple) else fg == colour
            self.expect(ok and bg == background,
                        "%r in row %d has colours %s on %s, expected %s on %s"
                        % (c, row, fg, bg, colour, background))
            if not ok:
                break


# tessarin.exe through the launcher, which then says whether the console's
# modes and colours came back as they were.
PROGRAM = ("TESSARIN_COMMAND_LINE=tessarin.exe TESSARIN_COMPARE_MODES=1 "
           "wine tests/windows/launch.exe")
KEPT = "console modes kept"


def expect_modes_kept(checks, terminal):
    checks.expect(terminal.wait_for(KEPT, bound=5.0),
                  "the console's modes or colours changed:\n" + terminal.capture())


def find_row(captured, text):
    for i, line in enumerate(captured.split("\n")):
        if text in line:
            return i
    return -1


def dialogue_in_colour(terminal):
    """The title, the three questions typed with the editing keys, and the
    result line, each part in its colour."""
    checks = Checks("dialogue_in_colour")
    terminal.start(PROGRAM)
    checks.expect(terminal.wait_for("Number to convert :"), "no first question")
    # "fx", Left, "f" overwrites the x; Home, Insert and "0" put a zero in
    # front; Esc clears a line typed wrong.
    terminal.text("fx")
    terminal.keys("Left")
    terminal.text("f")
    terminal.text("\x1b[H")  # Home, as wine's console reads it
    terminal.keys("IC")
    terminal.text("0")
    terminal.keys("Enter")
    checks.expect(terminal.wait_for("In base"), "no second question")
    terminal.text("99")
    checks.expect(terminal.wait_for("In base (2 - 36)  : 99"), "no 99")
    terminal.keys("Escape")
    # A lone Esc is told from the start of a key's sequence by a pause.
    checks.expect(terminal.wait_for_screen(lambda screen: "  : 99" not in screen), "99 stays")
    terminal.text("16")
    terminal.keys("Enter")
    checks.expect(terminal.wait_for("To base"), "no third question")
    terminal.text("10")
    terminal.keys("Enter")
    status = terminal.status()
    checks.expect(status == 0, "status %s" % status)
    expect_modes_kept(checks, terminal)
    captured = terminal.capture()
    cells = parse_cells(terminal.capture(colours=True))
    title = find_row(captured, "Tessarin 2.00")
    checks.expect(title >= 0, "no title")
    if title >= 0:
        checks.run(cells, title, 0, "Tessarin 2.00", LIGHT_CYAN, BLUE)
        rest = [bg for _, _, bg in cells[title][13:]]
        checks.expect(all(bg != BLUE for bg in rest), "the blue goes past the title")
    asked = find_row(captured, "Number to convert :")
    result = find_row(captured, "converted to base")
    checks.expect(asked >= 0 and result == asked + 4, "the dialogue's rows:\n" + captured)
    if asked >= 0 and result == asked + 4:
        checks.run(cells, asked, 0, "Number to convert : ", GREY)
        checks.run(cells, asked, 20, "0ff", LIGHT_BLUE)
        checks.run(cells, asked + 1, 0, "In base (2 - 36)  : ", GREY)
        checks.run(cells, asked + 1, 20, "16", LIGHT_GREEN)
        checks.run(cells, asked + 2, 20, "10", YELLOW)
        line = "0FF in base 16 converted to base 10 is 255."
        checks.expect(captured.split("\n")[result].rstrip() == line,
                      "result line %r" % captured.split("\n")[result])
        for column, text, colour in ((0, "0FF", LIGHT_BLUE), (3, " in base ", GREY),
                                     (12, "16", LIGHT_GREEN), (14, " converted to base ", GREY),
                                     (33, "10", YELLOW), (35, " is ", GREY),
                                     (39, "255", LIGHT_RED), (42, ".", GREY)):
            checks.run(cells, result, column, text, colour)
    return checks


def break_waits_for_a_key(terminal):
    """Ctrl+C while typing: "*Break*" after the typed text, the key wait, and
    status 130 once a key is pressed."""
    checks = Checks("break_waits_for_a_key")
    terminal.start(PROGRAM)
    checks.expect(terminal.wait_for("Number to convert :"), "no first question")
    terminal.text("12")
    checks.expect(terminal.wait_for("Number to convert : 12"), "no 12")
    terminal.keys("C-c")
    checks.expect(terminal.wait_for("Hit any key to return to system"), "no key wait:\n" +
                  terminal.capture())
    checks.expect(find_row(terminal.capture(), "Number to convert : 12*Break*") >= 0,
                  "no *Break* after the typed text:\n" + terminal.capture())
    time.sleep(0.5)
    checks.expect(terminal.status(bound=1.0) is None, "ended before a key was pressed")
    terminal.text("x")
    status = terminal.status()
    checks.expect(status == 130, "status %s" % status)
    expect_modes_kept(checks, terminal)
    return checks


def ctrl_d_ends_the_input(terminal):
    """Ctrl+D on an empty line: the error stop for the end of input, the key
    wait, and status 1."""
    checks = Checks("ctrl_d_ends_the_input")
    terminal.start(PROGRAM)
    checks.expect(terminal.wait_for("Number to convert :"), "no first question")
    terminal.keys("C-d")
    checks.expect(terminal.wait_for("Input past end of file in module TARVIK   at address"),
                  "no stop:\n" + terminal.capture())
    checks.expect(terminal.wait_for("Hit any key to return to system"), "no key wait")
    time.sleep(0.5)
    terminal.keys("Enter")
    status = terminal.status()
    checks.expect(status == 1, "status %s" % status)
    expect_modes_kept(checks, terminal)
    return checks


def echo_on_the_console_with_output_redirected(terminal):
    """Output to a file, keys from the console: the answers are echoed on the
    console, and the file holds the same transcript as a redirected run."""
    checks = Checks("echo_on_the_console_with_output_redirected")
    output = terminal.folder / "output.txt"
    terminal.start("%s > %s" % (PROGRAM.replace(" TESSARIN_COMPARE_MODES=1", ""),
                                shlex.quote(str(output))))
    for answer in ("ff", "16", "10"):
        checks.expect(terminal.wait_for_file(output), "nothing written")
        time.sleep(0.5)
        terminal.text(answer)
        terminal.keys("Enter")
    status = terminal.status()
    checks.expect(status == 0, "status %s" % status)
    lines = [line.rstrip() for line in terminal.capture().split("\n")]
    checks.expect(lines[:3] == ["ff", "16", "10"], "the echo: %s" % lines[:4])
    expected = (Path(__file__).resolve().parent / "transcripts" / "worked_example.txt").read_bytes()
    written = output.read_bytes() if output.exists() else b""
    checks.expect(written == expected, "the file holds %r" % written[-120:])
    return checks


def key_reader_on_the_console(terminal):
    """The key reader's own tests, which write key events into the console's
    input and need a console to do it: Ctrl+Z and Enter, repeats, resizes."""
    checks = Checks("key_reader_on_the_console")
    terminal.start("wine tests/windows/windows_keyboard_test.exe --gtest_color=no")
    status = terminal.status()
    checks.expect(status == 0, "status %s:\n%s" % (status, terminal.capture()))
    return checks


def no_colour_with_no_color(terminal):
    """NO_COLOR set: the same dialogue, every cell in the console's own
    colours."""
    checks = Checks("no_colour_with_no_color")
    terminal.start("NO_COLOR=1 " + PROGRAM)
    for prompt, answer in (("Number to convert :", "ff"), ("In base", "16"), ("To base", "10")):
        checks.expect(terminal.wait_for(prompt), "no question %r" % prompt)
        terminal.text(answer)
        terminal.keys("Enter")
    checks.expect(terminal.status() == 0, "did not end")
    captured = terminal.capture()
    cells = parse_cells(terminal.capture(colours=True))
    for name in ("Tessarin 2.00", "Number to convert", "converted to base"):
        row = find_row(captured, name)
        checks.expect(row >= 0, "no %r" % name)
        if row >= 0:
            coloured = [(c, fg, bg) for c, fg, bg in cells[row] if (fg, bg) != (None, None)]
            checks.expect(not coloured, "colours in %r: %s" % (name, coloured[:3]))
    return checks


def typed_line_stops_at_255(terminal):
    """255 characters at most: the 256th is refused, and the line taken is
    the 255. (The bell that refuses it is written, but wine's console does
    not pass a bell on to the terminal.)"""
    checks = Checks("typed_line_stops_at_255")
    terminal.start(PROGRAM)
    checks.expect(terminal.wait_for("Number to convert :"), "no first question")
    terminal.text("1" * 256)
    time.sleep(1.0)
    terminal.keys("Enter")
    checks.expect(terminal.wait_for("In base"), "no second question")
    terminal.text("2")
    terminal.keys("Enter")
    terminal.text("16")
    terminal.keys("Enter")
    checks.expect(terminal.status() == 0, "did not end")
    captured = terminal.capture().replace("\n", "")
    # 2^255 - 1 in base 16 is 7 and 63 F; 256 ones would give 64 F.
    checks.expect("7" + "F" * 63 + "." in captured,
                  "the line taken is not 255 ones:\n" + terminal.capture())
    return checks


CHECKS = [dialogue_in_colour, break_waits_for_a_key, ctrl_d_ends_the_input,
          typed_line_stops_at_255, no_colour_with_no_color,
          echo_on_the_console_with_output_redirected, key_reader_on_the_console]


def run(env, build):
    failed = 0
    for check in CHECKS:
        terminal = Terminal(env)
        try:
            env["PWD"] = str(build)
            os.chdir(build)
            result = check(terminal)
        finally:
            terminal.close()
        print("%-6s %s" % ("FAIL" if result.problems else "ok", result.name))
        for problem in result.problems:
            print("    " + problem)
        failed += bool(result.problems)
    print("%d passed, %d failed" % (len(CHECKS) - failed, failed))
    return 1 if failed else 0

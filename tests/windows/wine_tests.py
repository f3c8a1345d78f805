#!/usr/bin/env python3
"""Runs the Windows build under wine, in a prefix of its own under the build
tree.

  wine_tests.py prefix  BUILD            make the prefix (one wineboot)
  wine_tests.py stop    BUILD            end the prefix's wine server
  wine_tests.py transcripts BUILD [--linux PROGRAM] [--update]
                                         the redirected runs of transcripts.py
  wine_tests.py run BUILD PROGRAM.exe    one program, its status passed on
  wine_tests.py console BUILD            tessarin.exe in wine's console in tmux
  wine_tests.py zip BUILD ZIP            the release zip: its files and texts, the program
                                         stripped, and run as its README says
  wine_tests.py static BUILD PROGRAM.exe the program imports no DLL but the system's

The transcripts are compared byte for byte with transcripts/<name>.txt (CR LF
line ends; an error stop's place written XXXX:XXXX) and, given the Linux
program, with its output for the same run, its line feeds written as CR LF."""

import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from transcripts import CASES  # noqa: E402

# Settings of the caller's that would change what the program does.
PROGRAM_SETTINGS = ("TARVIK", "TESSARIN_ACCESS_CODE", "NO_COLOR")


def wine_environment(build):
    env = {k: v for k, v in os.environ.items()
           if k not in PROGRAM_SETTINGS and not k.startswith("WINE")}
    env.update(WINEPREFIX=str(Path(build).resolve() / "wine"), WINEDEBUG="-all",
               WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def make_prefix(build):
    env = wine_environment(build)
    if not (Path(env["WINEPREFIX"]) / "system.reg").exists():
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    # One server for every run that follows, instead of one per run, and the
    # prefix's own services started with it: whatever starts them lends them
    # its output, which a test's run must not do, or its pipe stays open.
    quiet = dict(env=env, check=False, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL, timeout=120)
    subprocess.run(["wineserver", "-p"], **quiet)
    subprocess.run(["wine", "cmd", "/c", "exit"], **quiet)
    return 0


def stop_prefix(build):
    subprocess.run(["wineserver", "-k"], env=wine_environment(build), check=False)
    return 0


def run_windows(build, case):
    env = wine_environment(build)
    env.update(case.env)
    folder = Path(build).resolve()  # where tessarin.exe is
    # The launcher hands tessarin.exe the command line exactly as typed.
    command = ["wine", str(folder / "tests/windows/launch.exe")]
    env["TESSARIN_COMMAND_LINE"] = "tessarin.exe" + case.tail
    run = subprocess.run(command, env=env, input=case.input.encode("latin-1"),
                         capture_output=True, timeout=60, cwd=folder)
    return run.stdout, run.returncode


def run_linux(program, case):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **case.env}
    run = subprocess.run([program, *case.linux_arguments()], env=env,
                         input=case.input.encode("latin-1"), capture_output=True, timeout=60,
                         start_new_session=True)
    return run.stdout.replace(b"\n", b"\r\n"), run.returncode


# The error stop's place is a hash of a source file's name and a line
# number, so it moves when that file is edited: the expected transcripts
# write it XXXX:XXXX. The Linux program's output is compared with it as it is.
PLACE = re.compile(rb"(at address )[0-9A-F]{4}:[0-9A-F]{4}(\r\n)")


def without_place(output):
    return PLACE.sub(rb"\1XXXX:XXXX\2", output)


def shown(data, limit=400):
    text = data.decode("latin-1")
    return repr(text if len(text) <= limit else text[:limit] + "...")


def transcripts(build, linux, update):
    failed = []
    for case in CASES:
        output, status = run_windows(build, case)
        expected_file = HERE / "transcripts" / (case.name + ".txt")
        if update:
            expected_file.write_bytes(without_place(output))
        problems = []
        expected = expected_file.read_bytes() if expected_file.exists() else None
        if expected is None:
            problems.append("no transcripts/%s.txt" % case.name)
        elif without_place(output) != expected:
            problems.append("output %s\n    expected %s" % (shown(output), shown(expected)))
        if b"\n" in output.replace(b"\r\n", b""):
            problems.append("a line feed without its carriage return")
        if status != case.status:
            problems.append("status %d, expected %d" % (status, case.status))
        if linux and case.same_on_linux:
            linux_output, linux_status = run_linux(linux, case)
            if linux_output != output or linux_status != status:
                problems.append("differs from Linux: %s, status %d" %
                                (shown(linux_output), linux_status))
        print("%-6s %s" % ("FAIL" if problems else "ok", case.name))
        for problem in problems:
            print("    " + problem)
        if problems:
            failed.append(case.name)
    print("%d passed, %d failed" % (len(CASES) - len(failed), len(failed)))
    return 1 if failed else 0


# What a program linked statically may still import: the system's own.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll"}


def imported_dlls(program):
    listing = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(program)],
                             capture_output=True, text=True, check=True).stdout
    return {line.split(":", 1)[1].strip().lower()
            for line in listing.splitlines() if "DLL Name:" in line}


def check_static(program):
    """The program imports no DLL but the system's: no C++ runtime, no
    threads library to be shipped beside it."""
    others = imported_dlls(program) - SYSTEM_DLLS
    print("static: %s" % ("ok" if not others else "imports %s" % sorted(others)))
    return 1 if others else 0


def debug_sections(program):
    listing = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", str(program)],
                             capture_output=True, text=True, check=True).stdout
    return [fields[1] for fields in (line.split() for line in listing.splitlines())
            if len(fields) > 1 and fields[0].isdigit() and fields[1].startswith(".debug")]


def run_in_cmd(build, folder, line):
    """One command line in wine's cmd.exe, in the folder the zip was unpacked
    into, as a user would type it there."""
    return subprocess.run(["wine", "cmd", "/c", line], env=wine_environment(build), cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=60)


def check_zip(build, archive):
    """The zip holds the stripped program and its texts with CR LF line ends,
    its README is the one for Windows, and the program taken out of it
    converts, started as that README says."""
    import tempfile
    import zipfile
    problems = []
    with zipfile.ZipFile(archive) as packed, tempfile.TemporaryDirectory() as folder:
        names = set(packed.namelist())
        wanted = {"tessarin.exe", "README.txt", "tessarin.txt"}
        if not wanted <= names or names - wanted - {"LICENSE.txt"}:
            problems.append("files %s" % sorted(names))
        for name in sorted(names - {"tessarin.exe"}):
            text = packed.read(name)
            if b"\n" in text.replace(b"\r\n", b""):
                problems.append("%s has a line feed without its carriage return" % name)
        readme = packed.read("README.txt")
        for wanted_text in (b"Tessarin 2.00 for Windows", b"type answers.txt | tessarin",
                            b"findstr", b"PowerShell", b"Ctrl+C", b"Ctrl+Z", b"Ctrl+D"):
            if wanted_text not in readme:
                problems.append("README.txt does not say %s" % wanted_text.decode())
        if b"/usr/" in readme or b"printf" in readme:
            problems.append("README.txt speaks of Linux use")
        if b"NAME" not in packed.read("tessarin.txt"):
            problems.append("tessarin.txt is not the manual page")
        packed.extract("tessarin.exe", folder)
        program = Path(folder) / "tessarin.exe"
        if debug_sections(program):
            problems.append("the program keeps its debugging sections %s" %
                            debug_sections(program))
        if check_static(program):
            problems.append("the program is not linked statically")
        make_prefix(build)
        run = subprocess.run(["wine", str(program)], env=wine_environment(build),
                             input=DIALOGUE_ANSWERS, capture_output=True, timeout=60)
        if not run.stdout.endswith(RESULT_LINE):
            problems.append("the program from the zip printed %s" % shown(run.stdout))
        # The README's own lines for Command Prompt (wine's findstr does nothing).
        (Path(folder) / "answers.txt").write_bytes(DIALOGUE_ANSWERS.replace(b"\n", b"\r\n"))
        run = run_in_cmd(build, folder, "type answers.txt | tessarin")
        if run.returncode != 0 or not run.stdout.endswith(RESULT_LINE):
            problems.append("type answers.txt | tessarin: status %d, printed %s" %
                            (run.returncode, shown(run.stdout)))
        run = run_in_cmd(build, folder, "tessarin < answers.txt > result.txt")
        written = Path(folder) / "result.txt"
        result = written.read_bytes() if written.exists() else b""
        if run.returncode != 0 or not result.endswith(RESULT_LINE):
            problems.append("tessarin < answers.txt > result.txt: status %d, wrote %s" %
                            (run.returncode, shown(result)))
        stop_prefix(build)
    for problem in problems:
        print("FAIL   " + problem)
    print("zip: %s" % ("ok" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


RESULT_LINE = b"FF in base 16 converted to base 10 is 255.\r\n"
DIALOGUE_ANSWERS = b"ff\n16\n10\n"


def run_one(build, program):
    env = wine_environment(build)
    run = subprocess.run(["wine", program], env=env, stdin=subprocess.DEVNULL, timeout=600)
    return run.returncode


# The tools each step runs. Where one is missing the step is skipped (77) and
# says which, or fails where TESSARIN_REQUIRE_TOOLS=1 asks for every tool.
TOOLS = {"prefix": ["wine", "wineboot", "wineserver"], "stop": ["wineserver"],
         "transcripts": ["wine"], "run": ["wine"], "console": ["wine", "tmux"], "zip": ["wine"]}


def missing_tool(what):
    for tool in TOOLS.get(what, []):
        if shutil.which(tool) is None:
            message = f"{what} needs {tool}, which is not installed"
            if os.environ.get("TESSARIN_REQUIRE_TOOLS") == "1":
                print("FAIL: " + message, file=sys.stderr)
                return 1
            print("skipped: " + message)
            return 77
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what",
                        choices=["prefix", "stop", "transcripts", "run", "console", "zip",
                                 "static"])
    parser.add_argument("build")
    parser.add_argument("program", nargs="?")
    parser.add_argument("--linux")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    if status := missing_tool(args.what):
        return status
    if args.what == "prefix":
        return make_prefix(args.build)
    if args.what == "stop":
        return stop_prefix(args.build)
    if args.what == "run":
        return run_one(args.build, args.program)
    if args.what == "static":
        return check_static(args.program)
    if args.what == "zip":
        return check_zip(args.build, args.program)
    if args.what == "console":
        import console_test
        return console_test.run(wine_environment(args.build), Path(args.build).resolve())
    return transcripts(args.build, args.linux, args.update)


if __name__ == "__main__":
    sys.exit(main())

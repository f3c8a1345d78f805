#!/usr/bin/env python3
"""Whole-process comparison of the program with its peers.

Seven cases, each a seeded random number whose first symbol is not 0, are
piped in as the dialogue's three answers (number, base, target base). Each
tool converts the same input in the same run: the program, a small C program
linked statically against GMP (mpz_set_str and mpz_get_str), Python 3's int()
with str()/format() or a divide-and-conquer divmod loop, and bc where it can
read and write the bases. Runs are interleaved round by round so that a slow
moment of the machine touches every tool alike. Each run goes through
bench/spawn, a small static launcher that times it from fork to wait and reads
its ru_maxrss (a child forked by Python would carry Python's resident set).
The table shows the median wall time of each tool, the program's ratio to
the GMP peer, and the peak resident set of the program and of the peer.

Every tool's answer is checked against the GMP peer's once before timing.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"

CASES = [  # name, from, to, symbols
    ("S1", 36, 10, 255),
    ("S2", 16, 10, 1024),
    ("S3", 10, 2, 9800),
    ("S4", 36, 10, 21000),
    ("S5", 2, 36, 32767),
    ("S6", 10, 36, 32767),
    ("S7", 10, 16, 32767),
]

# Targets: the program against the GMP peer, and against Python.
RATIO_TARGET = {"S1": 1.1, "S2": 1.1}
RATIO_TARGET_OTHERS = 1.5
RSS_TARGET_KIB = 2048
PYTHON_FACTOR = 10

PYTHON_SCRIPT = r"""
import sys
sys.set_int_max_str_digits(0)
ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
num, base, to = (sys.stdin.readline().strip() for _ in range(3))
value = int(num.replace(" ", ""), int(base))
to = int(to)

def digits(x, width):
    # x in base `to`, padded to width when width > 0; halves by divmod.
    if x < to ** 8 or width and width <= 8:
        out = ""
        while x:
            x, d = divmod(x, to)
            out = ALPHABET[d] + out
        return out.rjust(width, "0") if width else out or "0"
    half = 1
    while to ** (2 * half) <= x or width and 2 * half < width:
        half *= 2
    high, low = divmod(x, to ** half)
    head = digits(high, width - half if width else 0) if high or width else ""
    return head + digits(low, half)

if to == 10:
    print(str(value))
elif to in (2, 8, 16):
    print(format(value, {2: "b", 8: "o", 16: "X"}[to]))
else:
    print(digits(value, 0))
"""


def random_number(seed, base, count):
    rng = random.Random(seed)
    first = rng.choice(ALPHABET[1:base])
    return first + "".join(rng.choice(ALPHABET[:base]) for _ in range(count - 1))


def bc_input(num, base, to):
    """bc reads bases up to 16 and writes bases up to 16 with the same symbols."""
    if base > 16 or to > 16:
        return None
    return f"obase={to}\nibase={base}\n{num}\n"


def capture(argv, stdin_bytes, env=None):
    """One run for its answer."""
    done = subprocess.run(argv, input=stdin_bytes, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, env=env, check=True)
    return done.stdout.decode()


def timed_runs(spawn, runs, argv, input_path, env=None):
    """runs runs through the launcher: a list of (seconds, maxrss KiB)."""
    done = subprocess.run([spawn, str(runs), input_path, *argv], stdout=subprocess.PIPE,
                          env=env, check=True)
    pairs = [line.split() for line in done.stdout.decode().splitlines()]
    return [(float(seconds), int(rss)) for seconds, rss in pairs]


def program_answer(output):
    """The result from the program's result line, '... converted to base T is RESULT.',
    which the console may have broken over several lines."""
    text = output.replace("\n", "")
    if " converted to base " not in text:
        raise RuntimeError("no result line in the program's output:\n" + output[-400:])
    return text.rsplit(" is ", 1)[1].rstrip().rstrip(".")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build-bench/tessarin")
    parser.add_argument("--peer", default="build-bench/bench/gmp_peer")
    parser.add_argument("--spawn", default="build-bench/bench/spawn")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--batch", type=int, default=5, help="runs per tool per round")
    parser.add_argument("--python-runs", type=int, default=5)
    parser.add_argument("--slow-seconds", type=float, default=1.0,
                        help="a peer slower than this is timed once")
    parser.add_argument("--cases", default=",".join(c[0] for c in CASES))
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="tessarin-bench-")
    bc = shutil.which("bc")
    bc_env = dict(os.environ, BC_LINE_LENGTH="0")
    selected = set(args.cases.split(","))
    failures = []
    header = (f"{'case':4} {'from':>4} {'to':>3} {'symbols':>7} | {'tessarin':>9} {'gmp peer':>9} "
              f"{'python':>9} {'bc':>9} | {'ratio':>5} | {'rss KiB':>7} {'peer rss':>8}")
    print(header)
    print("-" * len(header))
    for index, (name, base, to, count) in enumerate(CASES):
        if name not in selected:
            continue
        num = random_number(1000 + index, base, count)
        answers = f"{num}\n{base}\n{to}\n".encode()
        tools = {
            "tessarin": ([args.program], answers, None),
            "gmp": ([args.peer], answers, None),
            "python": ([sys.executable, "-c", PYTHON_SCRIPT], answers, None),
        }
        bc_text = bc_input(num, base, to)
        if bc and bc_text:
            tools["bc"] = ([bc, "-q"], bc_text.encode(), bc_env)

        # Every answer checked against the peer's before any timing.
        expected = capture([args.peer], answers).strip()
        for tool, (argv, data, env) in tools.items():
            out = capture(argv, data, env)
            got = program_answer(out) if tool == "tessarin" else out.strip().replace("\\\n", "")
            if got != expected:
                raise SystemExit(f"{name}: {tool} gives a different answer")

        inputs = {}
        for tool, (argv, data, env) in tools.items():
            path = os.path.join(workdir, f"{name}-{tool}.in")
            with open(path, "wb") as f:
                f.write(data)
            inputs[tool] = path
        times = {tool: [] for tool in tools}
        rss = {tool: 0 for tool in tools}
        slow = set()
        for round_ in range(args.rounds):
            for tool, (argv, data, env) in tools.items():
                if tool in ("python", "bc"):
                    if round_ > 0 or tool in slow:
                        continue
                    runs = timed_runs(args.spawn, 1, argv, inputs[tool], env)
                    if runs[0][0] > args.slow_seconds:
                        slow.add(tool)
                    else:
                        runs += timed_runs(args.spawn, args.python_runs - 1, argv, inputs[tool], env)
                else:
                    runs = timed_runs(args.spawn, args.batch, argv, inputs[tool], env)
                times[tool] += [seconds for seconds, _ in runs]
                rss[tool] = max([rss[tool]] + [kib for _, kib in runs])
        median = {tool: statistics.median(values) * 1e3 for tool, values in times.items()}
        ratio = median["tessarin"] / median["gmp"]

        def cell(tool):
            return f"{median[tool]:7.3f}ms" if tool in median else f"{'n/a':>9}"

        print(f"{name:4} {base:>4} {to:>3} {count:>7} | {cell('tessarin'):>9} {cell('gmp'):>9} "
              f"{cell('python'):>9} {cell('bc'):>9} | {ratio:5.2f} | {rss['tessarin']:>7} "
              f"{rss['gmp']:>8}")
        target = RATIO_TARGET.get(name, RATIO_TARGET_OTHERS)
        if ratio > target:
            failures.append(f"{name}: {ratio:.2f}x the GMP peer, target {target}x")
        if rss["tessarin"] > RSS_TARGET_KIB:
            failures.append(f"{name}: peak RSS {rss['tessarin']} KiB, target {RSS_TARGET_KIB}")
        if median["python"] < PYTHON_FACTOR * median["tessarin"]:
            failures.append(f"{name}: less than {PYTHON_FACTOR}x faster than Python")
    shutil.rmtree(workdir)
    print()
    print("\n".join(failures) if failures else "All targets met.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

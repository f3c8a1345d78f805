#!/usr/bin/env python3
"""Comparison of the program with its peers, whole process and in process.

Whole process: seven cases, each a seeded random number whose first symbol is
not 0, are piped in as the dialogue's three answers (number, base, target
base). Each tool converts the same input in the same run: the program, a
small C program linked statically against GMP (mpz_set_str and mpz_get_str),
Python 3's int() with str()/format() or a divide-and-conquer divmod loop, and
bc where it can read and write the bases. The program and the peer are timed
as copies (a binary freshly written by the linker starts measurably slower
than a byte-identical copy), one run of each in turn, so that a slow moment
of the machine touches both alike. Each run goes through bench/spawn, a small
static launcher that times it from fork to wait and reads its ru_maxrss (a
child forked by Python would carry Python's resident set). The table shows
the median wall time of each tool, the median of the program's per-pair
ratio to the peer with its 10th to 90th percentile spread, and the peak
resident set of the program and of the peer. The runs go wherever the
system places them, as a user's do; with --pin every run shares one
processor, whose branch predictors then still hold what the program's run
before them learnt, which shows how much of a ratio is the cost of starting
with predictors trained on other code.

In process: the rows of bench/tessarin_convert_bench (ConvertNumber whole and
in its two phases, against mpz_set_str and mpz_get_str), repeated with the
repetitions of all rows interleaved at random, paired repetition by
repetition into ratios; with the allocations per conversion. The cold rows
convert the long cases each after a flush of the branch predictors: a fresh
process finds them trained on other code, and a program whose branches need
training loses there what the warm rows do not show.

Every tool's answer is checked against the GMP peer's once before timing.
"""

import argparse
import json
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
RATIO_TARGET = {"S1": 1.03, "S2": 1.03, "S3": 1.05, "S4": 1.15, "S5": 1.05, "S6": 1.15,
                "S7": 1.05}
RSS_TARGET_KIB = 1024
PYTHON_FACTOR = 10
# In process: ConvertNumber against mpz_set_str + mpz_get_str, and allocations.
INPROCESS_TARGET = {"S3": 1.0, "S4": 1.1, "S5": 1.0, "S6": 1.1, "S7": 1.0}
ALLOCATIONS_TARGET = 50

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


def percentile(values, fraction):
    """The value at fraction (0 to 1) of the sorted values, interpolated."""
    ordered = sorted(values)
    at = fraction * (len(ordered) - 1)
    low = int(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def ratio_summary(ours, theirs):
    """Median, 10th and 90th percentile of the pairwise ratios."""
    ratios = [a / b for a, b in zip(ours, theirs)]
    return statistics.median(ratios), percentile(ratios, 0.1), percentile(ratios, 0.9)


def in_process(bench, repetitions, min_time, failures):
    """The in-process rows, interleaved, as ratios of ours to GMP's."""
    done = subprocess.run([bench, f"--benchmark_repetitions={repetitions}",
                           "--benchmark_enable_random_interleaving=true",
                           f"--benchmark_min_time={min_time}",
                           "--benchmark_report_aggregates_only=false",
                           "--benchmark_format=json"], stdout=subprocess.PIPE, check=True)
    rows = {}
    counters = {}
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        name = entry["run_name"].split("/iterations:")[0]  # cold rows set their count
        rows.setdefault(name, []).append(entry["real_time"])
        counters[name] = (entry.get("allocs", 0.0), entry.get("KiB", 0.0))
    header = (f"{'phase':5} {'case':4} | {'ours us':>9} {'gmp us':>9} | {'ratio':>5} "
              f"{'p10-p90':>11} | {'allocs':>6} {'KiB':>7} | {'gmp allocs':>10} {'KiB':>6}")
    print(header)
    print("-" * len(header))
    for phase in ("whole", "in", "out", "cold"):
        for name, *_ in CASES:
            ours, gmp = f"{phase}/ours/{name}", f"{phase}/gmp/{name}"
            if ours not in rows or gmp not in rows:
                continue
            ratio, low, high = ratio_summary(rows[ours], rows[gmp])
            allocs, kib = counters[ours]
            gmp_allocs, gmp_kib = counters[gmp]
            print(f"{phase:5} {name:4} | {statistics.median(rows[ours]):9.1f} "
                  f"{statistics.median(rows[gmp]):9.1f} | {ratio:5.2f} {low:5.2f}-{high:5.2f} | "
                  f"{allocs:6.0f} {kib:7.1f} | {gmp_allocs:10.0f} {gmp_kib:6.1f}")
            if phase == "whole" and name in INPROCESS_TARGET and ratio > INPROCESS_TARGET[name]:
                failures.append(f"{name} in process: {ratio:.2f}x GMP, "
                                f"target {INPROCESS_TARGET[name]}x")
            if phase == "whole" and allocs > ALLOCATIONS_TARGET:
                failures.append(f"{name} in process: {allocs:.0f} allocations, "
                                f"target {ALLOCATIONS_TARGET}")
    print()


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
    parser.add_argument("--convert-bench", default="build-bench/bench/tessarin_convert_bench",
                        help="the in-process rows; empty to skip them")
    parser.add_argument("--check", action="store_true",
                        help="exit with status 1 when a target is missed")
    parser.add_argument("--repetitions", type=int, default=15,
                        help="in-process repetitions per row")
    parser.add_argument("--min-time", type=float, default=0.05,
                        help="in-process seconds per repetition")
    parser.add_argument("--runs", type=int, default=400,
                        help="runs of the program and of the peer, in turn")
    parser.add_argument("--python-runs", type=int, default=5)
    parser.add_argument("--slow-seconds", type=float, default=1.0,
                        help="a peer slower than this is timed once")
    parser.add_argument("--cases", default=",".join(c[0] for c in CASES))
    parser.add_argument("--pin", type=int, metavar="CPU",
                        help="run everything on this one processor (a diagnosis: each run then "
                             "finds the branch predictors as the run before left them)")
    args = parser.parse_args()
    if args.pin is not None:
        os.sched_setaffinity(0, {args.pin})

    workdir = tempfile.mkdtemp(prefix="tessarin-bench-")
    # Copies of the binaries: a file fresh from the linker starts slower.
    copies = {}
    for role, path in (("program", args.program), ("peer", args.peer),
                       ("convert-bench", args.convert_bench)):
        if path:
            copies[role] = os.path.join(workdir, role)
            shutil.copy(path, copies[role])
    failures = []
    if args.convert_bench:
        in_process(copies["convert-bench"], args.repetitions, args.min_time, failures)
    bc = shutil.which("bc")
    bc_env = dict(os.environ, BC_LINE_LENGTH="0")
    selected = set(args.cases.split(","))
    header = (f"{'case':4} {'from':>4} {'to':>3} {'symbols':>7} | {'tessarin':>9} {'gmp peer':>9} "
              f"{'python':>9} {'bc':>9} | {'ratio':>5} {'p10-p90':>11} | {'rss KiB':>7} "
              f"{'peer rss':>8}")
    print(header)
    print("-" * len(header))
    for index, (name, base, to, count) in enumerate(CASES):
        if name not in selected:
            continue
        num = random_number(1000 + index, base, count)
        answers = f"{num}\n{base}\n{to}\n".encode()
        tools = {
            "tessarin": ([copies["program"]], answers, None),
            "gmp": ([copies["peer"]], answers, None),
            "python": ([sys.executable, "-c", PYTHON_SCRIPT], answers, None),
        }
        bc_text = bc_input(num, base, to)
        if bc and bc_text:
            tools["bc"] = ([bc, "-q"], bc_text.encode(), bc_env)

        # Every answer checked against the peer's before any timing.
        expected = capture([copies["peer"]], answers).strip()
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
        for tool in ("python", "bc"):  # slow peers: a few runs, or one when over a second
            if tool not in tools:
                continue
            argv, data, env = tools[tool]
            runs = timed_runs(args.spawn, 1, argv, inputs[tool], env)
            if runs[0][0] <= args.slow_seconds:
                runs += timed_runs(args.spawn, args.python_runs - 1, argv, inputs[tool], env)
            times[tool] = [seconds for seconds, _ in runs]
        for _ in range(args.runs):  # the program and the peer, one run each in turn
            for tool in ("tessarin", "gmp"):
                argv, data, env = tools[tool]
                (seconds, kib), = timed_runs(args.spawn, 1, argv, inputs[tool], env)
                times[tool].append(seconds)
                rss[tool] = max(rss[tool], kib)
        median = {tool: statistics.median(values) * 1e3 for tool, values in times.items()}
        ratio, low, high = ratio_summary(times["tessarin"], times["gmp"])

        def cell(tool):
            return f"{median[tool]:7.3f}ms" if tool in median else f"{'n/a':>9}"

        print(f"{name:4} {base:>4} {to:>3} {count:>7} | {cell('tessarin'):>9} {cell('gmp'):>9} "
              f"{cell('python'):>9} {cell('bc'):>9} | {ratio:5.2f} {low:5.2f}-{high:5.2f} | "
              f"{rss['tessarin']:>7} {rss['gmp']:>8}")
        target = RATIO_TARGET[name]
        if ratio > target:
            failures.append(f"{name}: {ratio:.2f}x the GMP peer, target {target}x")
        if rss["tessarin"] > RSS_TARGET_KIB:
            failures.append(f"{name}: peak RSS {rss['tessarin']} KiB, target {RSS_TARGET_KIB}")
        if median["python"] < PYTHON_FACTOR * median["tessarin"]:
            failures.append(f"{name}: less than {PYTHON_FACTOR}x faster than Python")
    shutil.rmtree(workdir)
    print()
    print("\n".join(failures) if failures else "All targets met.")
    # A missed target is a figure to report, not a failed measurement, unless asked.
    return 1 if failures and args.check else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Comparison of the program with its peers, whole process and in process.

Two GMP peers: the distribution's build, and with --tuned-peer one built for
this processor (scripts/tuned_gmp.py, whose core file names the core).

Whole process: seven cases, each a seeded random number whose first symbol is
not 0, are piped in as the dialogue's three answers (number, base, target
base). Each tool converts the same input in the same run: the program, a
small C program linked statically against each GMP (mpz_set_str and
mpz_get_str), the distribution's Python 3 (int() with str()/format() or a
divide-and-conquer divmod loop), and bc where it can read and write the bases.
The program and the peers are timed as copies (a binary freshly written by
the linker starts measurably slower than a byte-identical copy), in batches
of runs long enough for the clock (at least --batch-ms), one batch of each in
turn and the order turning each round, so that a slow moment of the machine
touches them alike. Each run goes through bench/spawn, a small static
launcher that times it from fork to wait and reads its ru_maxrss (a child
forked by Python would carry Python's resident set). Each ratio is the median
of the per-round ratios of the program's batch to the peer's, with its 10th
to 90th percentile spread, over --runs runs of --pairs rounds; the runs' own
medians are shown too, and a ratio whose runs disagree by more than 3 % is
not a figure to judge by. The runs go wherever the system places them, as a
user's do; with --pin every run shares one processor, whose branch predictors
then still hold what the run before them learnt, which shows how much of a
ratio is the cost of starting with predictors trained on other code.

In process: bench/tessarin_convert_bench --paired against each peer, which
times ConvertNumber and mpz_set_str with mpz_get_str the same way in one
process; then the Google Benchmark rows (ConvertNumber whole and in its two
phases, and cold after a branch-predictor flush), interleaved at random and
paired repetition by repetition, with the allocations per conversion.

Every tool's answer is checked against the distribution's GMP peer's once
before timing.
"""

import argparse
import json
import math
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

# Targets, whole process and in process: at most the tuned GMP on every case
# (and, without a tuned peer, at most the distribution's).
RATIO_TARGET = 1.0
RSS_TARGET_KIB = 1024
PYTHON_FACTOR = 10
ALLOCATIONS_TARGET = 50
CHECK_SHARE_TARGET = 0.02  # the answer's check, of a whole conversion in process
AGREEMENT = 0.03  # two runs of a ratio within this of each other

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
    pairs = [line.split()[:2] for line in done.stdout.decode().splitlines()]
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


def agreement(medians):
    """How far apart the runs' medians are, as a fraction of the lowest."""
    return max(medians) / min(medians) - 1


def ratio_cell(ratios_by_run):
    """'median p10-p90 [run medians] agreement' over all runs' ratios."""
    every = [r for run in ratios_by_run for r in run]
    medians = [statistics.median(run) for run in ratios_by_run]
    runs = "/".join(f"{m:.3f}" for m in medians)
    return (f"{statistics.median(every):5.3f} {percentile(every, 0.1):5.3f}-"
            f"{percentile(every, 0.9):5.3f} [{runs}] {agreement(medians) * 100:4.1f}%")


def judge(name, what, ratios_by_run, target, failures):
    """Adds to failures a missed target, or runs too far apart to judge by."""
    every = [r for run in ratios_by_run for r in run]
    medians = [statistics.median(run) for run in ratios_by_run]
    ratio = statistics.median(every)
    if len(medians) > 1 and agreement(medians) > AGREEMENT:
        failures.append(f"{name} {what}: runs disagree by {agreement(medians) * 100:.1f}% "
                        f"({', '.join(f'{m:.3f}' for m in medians)})")
    if target is not None and ratio > target:
        failures.append(f"{name} {what}: {ratio:.3f}x, target {target}x")


def paired_in_process(benches, args, failures):
    """bench --paired against each peer: a row per case, a ratio cell per peer."""
    results = {}  # peer -> case -> [(ours us, gmp us, ratio, p10, p90) per run]
    for peer, bench in benches.items():
        done = subprocess.run([bench, "--paired", f"--pairs={args.pairs}", f"--runs={args.runs}",
                               f"--batch-ms={args.batch_ms}", f"--cases={args.cases}"],
                              stdout=subprocess.PIPE, check=True, text=True)
        for line in done.stdout.splitlines():
            if line.startswith("#"):
                continue
            name, _, _, ours, gmp, ratio, low, high = line.split()
            results.setdefault(peer, {}).setdefault(name, []).append(
                (float(ours), float(gmp), float(ratio), float(low), float(high)))
    peers = list(benches)
    header = f"{'case':4} | {'ours us':>9} | " + " | ".join(
        f"{peer + ' us':>9} {'ratio p10-p90 [runs] agree':>38}" for peer in peers)
    print("In process, paired: ConvertNumber against mpz_set_str + mpz_get_str")
    print(header)
    print("-" * len(header))
    for name, *_ in CASES:
        if name not in results.get(peers[0], {}):
            continue
        ours = statistics.median(run[0] for run in results[peers[0]][name])
        cells = []
        for peer in peers:
            runs = results[peer][name]
            medians = [run[2] for run in runs]
            gmp = statistics.median(run[1] for run in runs)
            runs_text = "/".join(f"{m:.3f}" for m in medians)
            cells.append(f"{gmp:9.1f} {statistics.median(medians):5.3f} "
                         f"{min(r[3] for r in runs):5.3f}-{max(r[4] for r in runs):5.3f} "
                         f"[{runs_text}] {agreement(medians) * 100:4.1f}%")
            if len(medians) > 1 and agreement(medians) > AGREEMENT:
                failures.append(f"{name} in process against {peer}: runs disagree by "
                                f"{agreement(medians) * 100:.1f}%")
            if peer == peers[-1] and statistics.median(medians) > RATIO_TARGET:
                failures.append(f"{name} in process: {statistics.median(medians):.3f}x {peer} "
                                f"GMP, target {RATIO_TARGET}x")
        print(f"{name:4} | {ours:9.1f} | " + " | ".join(cells))
    print()


def in_process(bench, repetitions, min_time, failures, judge_allocations=True):
    """The Google Benchmark rows, interleaved, as ratios of ours to GMP's; the
    allocations per conversion are ours, the same against either peer."""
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
            if judge_allocations and phase == "whole" and allocs > ALLOCATIONS_TARGET:
                failures.append(f"{name} in process: {allocs:.0f} allocations, "
                                f"target {ALLOCATIONS_TARGET}")
    print()
    if judge_allocations:
        check_shares(rows, failures)


def check_shares(rows, failures):
    """The answer's check alone against a whole conversion, which includes it:
    its share, from the repetitions paired in the order they ran."""
    print(f"{'case':4} | {'check us':>9} {'whole us':>9} | {'share':>6} {'p10-p90':>13}")
    for name, *_ in CASES:
        check, whole = f"check/ours/{name}", f"whole/ours/{name}"
        if check not in rows or whole not in rows:
            continue
        share, low, high = ratio_summary(rows[check], rows[whole])
        print(f"{name:4} | {statistics.median(rows[check]):9.3f} "
              f"{statistics.median(rows[whole]):9.1f} | {100 * share:5.2f}% "
              f"{100 * low:5.2f}-{100 * high:5.2f}%")
        if share > CHECK_SHARE_TARGET:
            failures.append(f"{name}: the answer's check {100 * share:.2f}% of a conversion, "
                            f"target {100 * CHECK_SHARE_TARGET:.0f}%")
    print()


def batch_runs(spawn, tools, inputs, batch_seconds):
    """Runs per batch: the fewest that make the fastest tool's batch last
    batch_seconds, from the fastest of a few runs of each."""
    fastest = min(min(seconds for seconds, _ in timed_runs(spawn, 5, argv, inputs[tool], env))
                  for tool, (argv, _, env) in tools.items())
    return max(1, math.ceil(batch_seconds / fastest))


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
    parser.add_argument("--peer", default="build-bench/bench/gmp_peer",
                        help="the peer linked against the distribution's GMP")
    parser.add_argument("--tuned-peer", default="",
                        help="the peer linked against GMP built for this processor")
    parser.add_argument("--tuned-core", default="",
                        help="the file that names the core the tuned GMP was built for")
    parser.add_argument("--spawn", default="build-bench/bench/spawn")
    parser.add_argument("--convert-bench", default="build-bench/bench/tessarin_convert_bench",
                        help="the in-process rows against the distribution's GMP; empty to skip")
    parser.add_argument("--convert-bench-tuned", default="",
                        help="the in-process rows against the tuned GMP")
    parser.add_argument("--python", default="/usr/bin/python3",
                        help="the Python timed as a peer: the distribution's, not a shim on PATH")
    parser.add_argument("--check", action="store_true",
                        help="exit with status 1 when a target is missed")
    parser.add_argument("--pairs", type=int, default=200, help="pairs (rounds) per run")
    parser.add_argument("--runs", type=int, default=2,
                        help="runs of every paired measurement, to show they agree")
    parser.add_argument("--batch-ms", type=float, default=2.0,
                        help="the least time of a timed batch")
    parser.add_argument("--repetitions", type=int, default=10,
                        help="repetitions per Google Benchmark row; 0 to skip those rows")
    parser.add_argument("--min-time", type=float, default=0.05,
                        help="seconds per Google Benchmark repetition")
    parser.add_argument("--python-runs", type=int, default=5)
    parser.add_argument("--slow-seconds", type=float, default=1.0,
                        help="a slow peer slower than this is timed once")
    parser.add_argument("--cases", default=",".join(c[0] for c in CASES))
    parser.add_argument("--pin", type=int, metavar="CPU",
                        help="run everything on this one processor (a diagnosis: each run then "
                             "finds the branch predictors as the run before left them)")
    args = parser.parse_args()
    if args.pin is not None:
        os.sched_setaffinity(0, {args.pin})
    python = args.python if os.path.exists(args.python) else sys.executable

    if args.tuned_peer:
        core = "an unnamed core"
        if args.tuned_core and os.path.exists(args.tuned_core):
            with open(args.tuned_core) as f:
                core = f.read().strip()
        print(f"Peers: the distribution's GMP, and GMP built for {core} ('tuned').")
    print(f"Python: {python}")
    print()

    workdir = tempfile.mkdtemp(prefix="tessarin-bench-")
    # Copies of the binaries: a file fresh from the linker starts slower.
    copies = {}
    for role, path in (("program", args.program), ("gmp", args.peer),
                       ("tuned", args.tuned_peer), ("convert-bench", args.convert_bench),
                       ("convert-bench-tuned", args.convert_bench_tuned)):
        if path:
            copies[role] = os.path.join(workdir, role)
            shutil.copy(path, copies[role])
    peers = [peer for peer in ("gmp", "tuned") if peer in copies]
    failures = []
    benches = {peer: copies[role] for peer, role in (("gmp", "convert-bench"),
                                                     ("tuned", "convert-bench-tuned"))
               if role in copies}
    if benches:
        paired_in_process(benches, args, failures)
        if args.repetitions:
            for index, (peer, bench) in enumerate(benches.items()):
                print(f"In process, Google Benchmark rows against {peer} GMP")
                in_process(bench, args.repetitions, args.min_time, failures, index == 0)
    bc = shutil.which("bc")
    bc_env = dict(os.environ, BC_LINE_LENGTH="0")
    selected = set(args.cases.split(","))
    print(f"Whole process: median wall time; the program against each peer, per round of "
          f"batches of at least {args.batch_ms} ms, {args.runs} runs of {args.pairs} rounds")
    header = (f"{'case':4} {'from':>4} {'to':>3} {'symbols':>7} | {'tessarin':>9} "
              + " ".join(f"{peer:>9}" for peer in peers)
              + f" {'python':>9} {'bc':>9} | "
              + " | ".join(f"{'vs ' + peer + ': ratio p10-p90 [runs] agree':>38}"
                           for peer in peers)
              + f" | {'rss KiB':>7} {'peer rss':>8}")
    print(header)
    print("-" * len(header))
    for index, (name, base, to, count) in enumerate(CASES):
        if name not in selected:
            continue
        num = random_number(1000 + index, base, count)
        answers = f"{num}\n{base}\n{to}\n".encode()
        tools = {"tessarin": ([copies["program"]], answers, None)}
        for peer in peers:
            tools[peer] = ([copies[peer]], answers, None)
        tools["python"] = ([python, "-c", PYTHON_SCRIPT], answers, None)
        bc_text = bc_input(num, base, to)
        if bc and bc_text:
            tools["bc"] = ([bc, "-q"], bc_text.encode(), bc_env)

        # Every answer checked against the peer's before any timing.
        expected = capture([copies["gmp"]], answers).strip()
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
        timed = ["tessarin"] + peers
        batch = batch_runs(args.spawn, {tool: tools[tool] for tool in timed}, inputs,
                           args.batch_ms / 1e3)
        ratios = {peer: [] for peer in peers}  # per run, the rounds' ratios
        for _ in range(args.runs):
            for peer in peers:
                ratios[peer].append([])
            for round_index in range(args.pairs):
                # One batch of each, the order turning each round.
                order = timed[round_index % len(timed):] + timed[:round_index % len(timed)]
                batch_seconds = {}
                for tool in order:
                    argv, _, env = tools[tool]
                    runs = timed_runs(args.spawn, batch, argv, inputs[tool], env)
                    batch_seconds[tool] = sum(seconds for seconds, _ in runs)
                    times[tool] += [seconds for seconds, _ in runs]
                    rss[tool] = max([rss[tool]] + [kib for _, kib in runs])
                for peer in peers:
                    ratios[peer][-1].append(batch_seconds["tessarin"] / batch_seconds[peer])
        median = {tool: statistics.median(values) * 1e3 for tool, values in times.items()}

        def cell(tool):
            return f"{median[tool]:7.3f}ms" if tool in median else f"{'n/a':>9}"

        print(f"{name:4} {base:>4} {to:>3} {count:>7} | {cell('tessarin'):>9} "
              + " ".join(f"{cell(peer):>9}" for peer in peers)
              + f" {cell('python'):>9} {cell('bc'):>9} | "
              + " | ".join(f"{ratio_cell(ratios[peer]):>38}" for peer in peers)
              + f" | {rss['tessarin']:>7} {max(rss[peer] for peer in peers):>8}")
        for peer in peers:
            judge(name, f"whole process against {peer}", ratios[peer],
                  RATIO_TARGET if peer == peers[-1] else None, failures)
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

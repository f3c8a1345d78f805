#!/usr/bin/env python3
"""Start-up cost of the ways the program can be linked.

Each program is copied to a fresh file, then all of them run the short
dialogue (ff from base 16 to base 10) through bench/spawn, round by round and
interleaved, so that a slow moment of the machine touches each alike. Prints
the median wall time of each, with its interquartile range, and its ratio to
the first program named.

  scripts/link_cost.py --spawn build-bench/bench/spawn static=build/tessarin \
      package=build-package/tessarin
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4)
    return q1, median, q3


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--spawn", required=True, help="bench/spawn, the timing launcher")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--batch", type=int, default=25, help="runs per program per round")
    parser.add_argument("programs", nargs="+", metavar="NAME=PATH")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        input_path = os.path.join(scratch, "input")
        with open(input_path, "w") as f:
            f.write("ff\n16\n10\n")
        programs = []
        for entry in args.programs:
            name, _, path = entry.partition("=")
            copy = os.path.join(scratch, name)
            shutil.copy2(path, copy)
            programs.append((name, copy))

        times = {name: [] for name, _ in programs}
        for _ in range(args.rounds):
            for name, path in programs:
                done = subprocess.run([args.spawn, str(args.batch), input_path, path],
                                      stdout=subprocess.PIPE, check=True)
                times[name] += [float(line.split()[0]) for line in done.stdout.decode().splitlines()]

    first = statistics.median(times[programs[0][0]])
    print(f"{'program':<12} {'median':>9} {'q1 - q3':>19} {'ratio':>6}")
    for name, _ in programs:
        q1, median, q3 = quartiles(times[name])
        print(f"{name:<12} {median * 1e3:7.3f} ms {q1 * 1e3:7.3f} - {q3 * 1e3:7.3f} ms"
              f" {median / first:6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

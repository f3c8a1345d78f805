#!/usr/bin/env python3
"""Start-up cost of the ways the program can be linked.

Each program is copied to a fresh file, then all of them run the short
dialogue (ff from base 16 to base 10) through bench/spawn, round by round and
interleaved, so that a slow moment of the machine touches each alike. Prints
the median wall time of each, with its interquartile range, its ratio to the
first program named, and its minor page faults per run.

  scripts/link_cost.py --spawn build-bench/bench/spawn static=build/tessarin \
      package=build/package/tessarin

With --floor, two programs that do no work are built and timed beside them:
one in C++ linked against the shared C and C++ runtimes as the package's
program is (it allocates and throws, as the program does), and one in C
linked against the shared GMP (the start of the shared-GMP peer, without its
conversion), and bench/gmp_peer.c itself linked against the shared GMP. They
show how much of a start is the runtimes' loading and relocation, which no
flag of the program's own link changes.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

FLOOR_SOURCES = {  # name: (compiler, source, options)
    "empty-c++": ("c++", """#include <vector>
int main(int argc, char**) {
  try {
    std::vector<int> v(argc);
    if (argc > 5) throw 1;
    return static_cast<int>(v.size()) - 1;
  } catch (int) {
    return 2;
  }
}
""", ["-x", "c++", "-O2", "-Wl,-z,relro"]),
    "empty-c-gmp": ("cc", """#include <gmp.h>
int main(int argc, char** argv) {
  mpz_t x;
  mpz_init(x);
  if (argc > 5) mpz_set_str(x, argv[1], 10);
  return 0;
}
""", ["-x", "c", "-O2", "-Wl,-z,relro", "-lgmp"]),
}


def build_floor(scratch):
    """The two programs that do no work, as NAME=PATH entries."""
    entries = []
    for name, (compiler, source, options) in FLOOR_SOURCES.items():
        path = os.path.join(scratch, name + ".bin")
        # The source from standard input; libraries after it.
        flags = [o for o in options if not o.startswith("-l")]
        libraries = [o for o in options if o.startswith("-l")]
        subprocess.run([compiler, *flags, "-", "-o", path, *libraries], input=source.encode(),
                       check=True)
        entries.append(f"{name}={path}")
    peer = os.path.join(scratch, "gmp-peer-shared.bin")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "gmp_peer.c")
    subprocess.run(["cc", "-O2", "-Wl,-z,relro", source, "-o", peer, "-lgmp"], check=True)
    entries.append(f"gmp-peer-shared={peer}")
    return entries


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4)
    return q1, median, q3


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--spawn", required=True, help="bench/spawn, the timing launcher")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--batch", type=int, default=25, help="runs per program per round")
    parser.add_argument("--floor", action="store_true",
                        help="time two programs that do no work beside them (see above)")
    parser.add_argument("programs", nargs="+", metavar="NAME=PATH")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        if args.floor:
            args.programs += build_floor(scratch)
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
        faults = {name: [] for name, _ in programs}
        for _ in range(args.rounds):
            for name, path in programs:
                done = subprocess.run([args.spawn, str(args.batch), input_path, path],
                                      stdout=subprocess.PIPE, check=True)
                for line in done.stdout.decode().splitlines():
                    seconds, _, minor = line.split()
                    times[name].append(float(seconds))
                    faults[name].append(int(minor))

    first = statistics.median(times[programs[0][0]])
    width = max(12, *(len(name) for name, _ in programs))
    print(f"{'program':<{width}} {'median':>9} {'q1 - q3':>19} {'ratio':>6} {'faults':>6}")
    for name, _ in programs:
        q1, median, q3 = quartiles(times[name])
        print(f"{name:<{width}} {median * 1e3:7.3f} ms {q1 * 1e3:7.3f} - {q3 * 1e3:7.3f} ms"
              f" {median / first:6.2f} {statistics.median(faults[name]):6.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the same redirected dialogues through two builds of the program and
compares what they write and how they end, byte for byte.

  scripts/compare_dialogues.py --reference build/tessarin \
      --other 'qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tessarin'

The dialogues take every path of the conversion: the short example, refused
answers asked again, digit groups, quotes and "Redo from start", power-of-two
bases (bit slicing), long numbers in other bases (the divide-and-conquer
radix conversion and its large products), a result at the text limit, and
the error stops (end of input, a text over the limit).
"""

import argparse
import random
import shlex
import subprocess
import sys

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def number(seed, base, count):
    rng = random.Random(seed)
    return rng.choice(ALPHABET[1:base]) + "".join(rng.choice(ALPHABET[:base])
                                                  for _ in range(count - 1))


def dialogues():
    yield "example", "ff\n16\n10\n"
    yield "asked-again", "fg\nff\n1\n37\n16\n16\n10\n"
    yield "digit-groups", "1111 0000\n2\n16\n"
    yield "quotes-and-redo", '"12,5"\n10,3\n10\n7\n'
    yield "crlf", "zz\r\n36\r\n2\r\n"
    yield "zero", "0000\n7\n3\n"
    for seed, (base, to, count) in enumerate([(2, 16, 4000), (16, 8, 3000), (32, 4, 2000),
                                              (36, 10, 255), (16, 10, 1024), (10, 36, 6000),
                                              (36, 10, 21000), (10, 2, 9800), (7, 35, 12000),
                                              (10, 36, 32767), (2, 36, 32767)]):
        yield f"{base}-to-{to}-{count}", f"{number(seed, base, count)}\n{base}\n{to}\n"
    yield "result-over-limit", f"{number(99, 36, 21500)}\n36\n2\n"
    yield "answer-over-limit", "1" * 32768 + "\n10\n2\n"
    yield "end-of-input", "ff\n16\n"


def run(command, text):
    done = subprocess.run(command, input=text.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120, env={"PATH": "/usr/bin:/bin"})
    return done.returncode, done.stdout, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reference", required=True, help="the program to compare against")
    parser.add_argument("--other", required=True, help="the other program, as a command line")
    args = parser.parse_args()
    reference, other = shlex.split(args.reference), shlex.split(args.other)

    failed = 0
    for name, text in dialogues():
        want, got = run(reference, text), run(other, text)
        if got == want:
            print(f"same: {name} (status {want[0]}, {len(want[1])} bytes)")
        else:
            failed += 1
            print(f"DIFFERENT: {name}: status {got[0]} against {want[0]}, "
                  f"{len(got[1])} bytes against {len(want[1])}")
            print("  reference ends:", want[1][-200:])
            print("  other ends:    ", got[1][-200:])
    total = sum(1 for _ in dialogues())
    print(f"{total - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

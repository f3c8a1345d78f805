#!/usr/bin/env python3
"""Writes the symbol order the program is linked in, where the linker takes one.

A short conversion is over in well under a millisecond, and much of that is
the kernel mapping the pages the run touches: one fault per 64 KiB of code
reached, one per page of data written. Laid out as they come, the functions
and data a short run needs are spread over the whole image. This runs the
program on a few short conversions, maps every code and data address the runs
touch to its symbol, and writes the symbols in the order they are first
touched, so that the linker can put them side by side. The code is traced
natively, one instruction at a time under gdb (Valgrind's processor takes
other paths through the C library's start); the data under Valgrind's lackey.

  scripts/startup_order.py --program build/tessarin > cmake/startup.order

Symbols the next toolchain no longer has are skipped by the linker; run this
again when the C library or the start-up path changes.
"""

import argparse
import bisect
import os
import subprocess
import sys
import tempfile

# Piped conversions of the sizes a user pastes: into decimal from a larger
# base and from a power of two, and a short one into binary.
SAMPLES = [
    "".join("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[(7 * i + 3) % 36] for i in range(255)) + "\n36\n10\n",
    "".join("0123456789ABCDEF"[(5 * i + 1) % 16] for i in range(1024)) + "\n16\n10\n",
    "255\n10\n2\n",
]


# Steps through the whole run and writes each new instruction address.
STEPPER = """
import gdb
gdb.execute("set pagination off")
gdb.execute("starti < {input} > /dev/null")
seen = set()
with open("{output}", "w") as out:
    while gdb.selected_inferior().pid:
        pc = gdb.selected_frame().pc()
        if pc not in seen:
            seen.add(pc)
            out.write("%x\\n" % pc)
        gdb.execute("stepi", to_string=True)
"""


def symbols(program):
    """(start, size, name), sorted; a symbol without a size (the C run-time's
    own) reaches to the next one."""
    listing = subprocess.run(["nm", "-S", "-n", program], capture_output=True, text=True, check=True)
    table = []
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 4:
            table.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
        elif len(fields) == 3 and fields[1] in "tTdDbBrR":
            table.append((int(fields[0], 16), None, fields[2]))
    # At a shared address the sized symbol sorts last, so that the lookup
    # finds it and not a linker's marker such as __stop_ or __init_array_start.
    table.sort(key=lambda entry: (entry[0], entry[1] is not None))
    return [(start, size if size is not None else
             (table[i + 1][0] - start if i + 1 < len(table) else 1), name)
            for i, (start, size, name) in enumerate(table)]


def code_touched(program, input_file, workdir):
    script, output = os.path.join(workdir, "step.py"), os.path.join(workdir, "pcs")
    with open(script, "w") as out:
        out.write(STEPPER.format(input=input_file, output=output))
    subprocess.run(["gdb", "-q", "-batch", "-x", script, program],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(output) as lines:
        for line in lines:
            yield int(line, 16)


def data_touched(program, input_file, workdir):
    trace = os.path.join(workdir, "trace")
    with open(input_file) as sample:
        subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes", "--log-file=" + trace, program],
                       stdin=sample, stdout=subprocess.DEVNULL, check=True)
    with open(trace) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 2 and fields[0] in ("I", "L", "S", "M"):
                yield int(fields[1].split(",")[0], 16)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    table = symbols(args.program)
    starts = [start for start, _, _ in table]
    order, seen = [], set()
    with tempfile.TemporaryDirectory() as workdir:
        inputs = []
        for number, sample in enumerate(SAMPLES):
            inputs.append(os.path.join(workdir, f"sample{number}"))
            with open(inputs[-1], "w") as out:
                out.write(sample)
        addresses = [address for trace in (code_touched, data_touched) for input_file in inputs
                     for address in trace(args.program, input_file, workdir)]
    for address in addresses:
        i = bisect.bisect_right(starts, address) - 1
        if i < 0:
            continue
        start, size, name = table[i]
        if address < start + max(size, 1) and name not in seen:
            seen.add(name)
            order.append(name)
    print("# Symbols a short conversion touches, in the order it first touches them:")
    print("# the program is linked in this order where the linker takes one.")
    print("# Written by scripts/startup_order.py.")
    print("\n".join(order))
    print(f"{len(order)} symbols", file=sys.stderr)


if __name__ == "__main__":
    main()

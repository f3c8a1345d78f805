#!/usr/bin/env python3
"""Checks that the word engine's jump tables keep to the hardened rules.

The program is read as linked. A processor that checks indirect jumps stops
any jump that lands anywhere but on endbr64, and a system that maps code
execute-only cannot read a table that sits in it. So every address that the
engine's code takes of its own code with a rip-relative lea (a landing, then
jumped to) must hold endbr64, every such address of data must lie outside
the executable sections, and every entry of a table found there (offsets from
the table to the same function's code) must land on endbr64. A check that
finds no table at all fails too, since it would no longer see what it is
for.

Usage: table_landings.py PROGRAM. Exit status 77 (skipped) when objdump or
readelf is missing, unless TESSARIN_REQUIRE_TOOLS=1 asks for every tool; 1 on
a fault.
"""
import os
import re
import shutil
import struct
import subprocess
import sys

ENGINE = "tessarin6detail"  # the mangled namespace tessarin::detail


def sections(program):
    """(name, address, file offset, size, executable) of each allocated section."""
    out = subprocess.run(["readelf", "-SW", program], capture_output=True, text=True,
                         check=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)"
                     r"\s+\S+\s+(\S*)", line)
        if m and m.group(2) != "NOBITS" and "A" in m.group(6):
            found.append((m.group(1), int(m.group(3), 16), int(m.group(4), 16),
                          int(m.group(5), 16), "X" in m.group(6)))
    return found


def instructions(program):
    """The instructions by address, and the function each lies in."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program], capture_output=True,
                         text=True, check=True).stdout
    text, owner, function = {}, {}, None
    for line in out.splitlines():
        m = re.match(r"^([0-9a-f]+) <(.+)>:", line)
        if m:
            function = m.group(2)
            continue
        m = re.match(r"^\s+([0-9a-f]+):\s+(.*)$", line)
        if m and function:
            address = int(m.group(1), 16)
            text[address], owner[address] = m.group(2).strip(), function
    return text, owner


def main(program):
    for tool in ("objdump", "readelf"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 1 if os.environ.get("TESSARIN_REQUIRE_TOOLS") == "1" else 77
    image = open(program, "rb").read()
    parts = sections(program)

    def section_of(address):
        for name, start, offset, size, executable in parts:
            if start <= address < start + size:
                return name, offset + address - start, executable
        return None, None, None

    text, owner = instructions(program)
    faults = []
    tables = {}  # table address: the function that reads it
    for address in sorted(text):
        function = owner[address]
        if ENGINE not in function:
            continue
        m = re.match(r"lea\s+-?0x[0-9a-f]+\(%rip\),%\w+\s+#\s+([0-9a-f]+)", text[address])
        if not m:
            continue
        target = int(m.group(1), 16)
        name, _, executable = section_of(target)
        if executable:
            if owner.get(target) == function and not text[target].startswith("endbr64"):
                faults.append(f"{function} takes the address {target:x} of its own code, "
                              f"which holds {text[target]!r}, not endbr64")
            elif target not in text:
                faults.append(f"{function} reads data at {target:x} in the code section {name}")
        elif name is not None:
            tables.setdefault(target, function)

    starts = sorted(tables)
    entries = 0
    for i, start in enumerate(starts):
        function = tables[start]
        end = starts[i + 1] if i + 1 < len(starts) else None
        at = start
        while end is None or at < end:
            _, offset, _ = section_of(at)
            if offset is None:
                break
            target = start + struct.unpack("<i", image[offset:offset + 4])[0]
            if owner.get(target) != function:
                break  # past the table: not an offset to this function's code
            entries += 1
            if not text[target].startswith("endbr64"):
                faults.append(f"{function}: the entry at {at:x} lands on {text[target]!r} at "
                              f"{target:x}, not endbr64")
            at += 4
    if entries == 0:
        faults.append("found no jump table of the engine's kernels: the check no longer sees them")
    for fault in faults:
        print(fault)
    print(f"{len(starts)} addresses of data taken, {entries} table entries checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

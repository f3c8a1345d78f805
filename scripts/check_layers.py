#!/usr/bin/env python3
"""Fails when a file under src/ includes from a layer above its own.

  scripts/check_layers.py src

Every target sees all of src/ on its include path, so only this check holds
the layers apart. A file's layer is its folder under src/. The layers stand
in one column, base under arith under convert, and on convert two side by
side: front (the program's console and dialogue) and reference (the exact
paper method the tests hold the engine to). Neither of those two includes
the other, so the program's layers never include the reference. A layer's
*_internal.h headers are its own files' alone. Project headers are written
from src/ ("arith/natural.h"), so that the layer of each one can be read.

Inside arith the ground floor is held too: the word types and the tuning
stand under everything else of the engine, so they include none of it.
"""

import pathlib
import re
import sys

# What each layer may include besides itself.
BELOW = {
    "base": set(),
    "arith": {"base"},
    "convert": {"base", "arith"},
    "front": {"base", "arith", "convert"},
    "reference": {"base", "arith", "convert"},
}

# Headers at the bottom of their layer, with the only headers of their own
# layer that each may include.
FLOOR = {
    "arith/double_word.h": set(),
    "arith/word.h": {"arith/double_word.h"},
    "arith/cutoffs.h": set(),
    "arith/words_internal.h": {"arith/word.h"},
}

SOURCES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def refusal(layer, included, name=None):
    """Why a file of layer (name, as written from src/) may not include the
    header included, or None."""
    if layer not in BELOW:
        return f"the folder {layer}/ is no layer: place it in scripts/check_layers.py"
    if "/" not in included:
        return f'"{included}" is not written from src/, so its layer cannot be read'
    target = included.split("/", 1)[0]
    if target not in BELOW:
        return f'"{included}" is in no layer'
    if target == layer:
        if name in FLOOR and included not in FLOOR[name]:
            return f"{name} is on its layer's ground floor, and {included} stands above it"
        return None
    if target not in BELOW[layer]:
        if layer in BELOW[target]:
            return f"{layer} includes {included} from {target}, a layer above it"
        return f"{layer} includes {included} from {target}, which stands beside it"
    if included.endswith("_internal.h"):
        return f"{layer} includes {included}, which is internal to {target}"
    return None


def violations(src):
    """Each include under src that breaks the layering, as 'file:line: why'."""
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        name = path.relative_to(src).as_posix()
        layer = name.split("/", 1)[0]
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            why = refusal(layer, match.group(1), name)
            if why:
                found.append(f"{path.relative_to(src.parent)}:{number}: {why}")
    return found


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py SRC", file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1]).resolve()
    if not src.is_dir():
        print(f"check_layers.py: {src} is not a folder", file=sys.stderr)
        return 2
    found = violations(src)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layers", file=sys.stderr)
        return 1
    print(f"every include under {src} keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The layer check refuses what it must and lets the rest pass.

  tests/layers/check_layers_test.py scripts/check_layers.py
"""

import importlib.util
import pathlib
import sys
import tempfile
import unittest


def load(path):
    found = importlib.util.spec_from_file_location("check_layers", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


CHECK = None

# (the including file's layer, the header it includes, a word the refusal
# must say, or None where the include is allowed)
LAYER_CASES = [
    ("arith", "arith/words_internal.h", None),
    ("arith", "base/stop.h", None),
    ("convert", "arith/radix.h", None),
    ("front", "convert/convert.h", None),
    ("front", "arith/natural.h", None),
    ("reference", "convert/conversion_input.h", None),
    ("reference", "reference/digits.h", None),
    ("base", "arith/word.h", "above"),
    ("arith", "convert/symbols.h", "above"),
    ("convert", "front/console.h", "above"),
    ("convert", "reference/paper_conversion.h", "above"),
    ("front", "reference/digits.h", "beside"),
    ("reference", "front/console.h", "beside"),
    ("convert", "arith/words_internal.h", "internal"),
    ("front", "arith/multiply_internal.h", "internal"),
    ("arith", "stop.h", "not written from src/"),
    ("arith", "tools/table.h", "no layer"),
    ("tools", "base/stop.h", "no layer"),
]

# (the including file, the header it includes, as for LAYER_CASES)
FLOOR_CASES = [
    ("arith/word.h", "base/stop.h", None),
    ("arith/words_internal.h", "arith/word.h", None),
    ("arith/words_internal.h", "base/stop.h", None),
    ("arith/natural.h", "arith/word.h", None),
    ("arith/words_internal.h", "arith/natural.h", "ground floor"),
    ("arith/word.h", "arith/cutoffs.h", "ground floor"),
    ("arith/cutoffs.h", "arith/natural.h", "ground floor"),
]


class RefusalTest(unittest.TestCase):
    def expect(self, why, word):
        if word is None:
            self.assertIsNone(why)
        else:
            self.assertIsNotNone(why)
            self.assertIn(word, why)

    def test_layers(self):
        for layer, included, word in LAYER_CASES:
            with self.subTest(layer=layer, included=included):
                self.expect(CHECK.refusal(layer, included), word)

    def test_ground_floor(self):
        for name, included, word in FLOOR_CASES:
            with self.subTest(name=name, included=included):
                self.expect(CHECK.refusal(name.split("/")[0], included, name), word)


class TreeTest(unittest.TestCase):
    def write(self, src, name, text):
        path = src / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def test_names_each_file_and_line(self):
        with tempfile.TemporaryDirectory() as top:
            src = pathlib.Path(top) / "src"
            self.write(src, "base/stop.h", "#pragma once\n#include <cstddef>\n")
            self.write(src, "arith/word.h", '#pragma once\n\n#include "base/stop.h"\n')
            self.write(src, "arith/radix.cpp",
                       '#include "arith/word.h"\n// #include "front/x.h" in a comment\n'
                       '#  include "convert/symbols.h"\n')
            self.write(src, "front/main.cpp", '#include "reference/digits.h"\n')
            self.write(src, "front/notes.txt", '#include "reference/digits.h"\n')
            found = CHECK.violations(src)
            self.assertEqual(len(found), 2, found)
            self.assertTrue(found[0].startswith("src/arith/radix.cpp:3: "), found)
            self.assertTrue(found[1].startswith("src/front/main.cpp:1: "), found)

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as top:
            src = pathlib.Path(top) / "src"
            self.write(src, "convert/convert.cpp", '#include "arith/natural.h"\n#include <string>\n')
            self.assertEqual(CHECK.violations(src), [])
            self.assertEqual(CHECK.main(["check_layers.py", str(src)]), 0)


if __name__ == "__main__":
    CHECK = load(sys.argv.pop(1))
    unittest.main()

#!/usr/bin/env python3
"""The layer check on small trees: a sound one passes, a wrong include fails with its line."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = SOURCE / "scripts" / "check_layers.py"


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp())
        (self.root / "cmake").mkdir()
        shutil.copy(SOURCE / "cmake" / "layers.txt", self.root / "cmake" / "layers.txt")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, text):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def run_check(self):
        return subprocess.run([sys.executable, str(SCRIPT), str(self.root)], capture_output=True, text=True)

    def test_includes_down_the_layers_pass(self):
        self.write("base/money.h", "#pragma once\n")
        self.write("keyfile/tree.cpp", '#include "keyfile/tree.h"\n#include "base/money.h"\n#include <vector>\n')
        self.write("ui/platform/terminal/writer.cpp", '#include "ui/platform/video.h"\n#include "os/errors.h"\n')
        self.write("app/main.cpp", '#include "jobs/job_screens.h"\n')
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_wrong_includes_fail_with_the_offending_line(self):
        cases = [
            ("keyfile/tree.cpp", '#include "ui/platform/screen.h"'),   # up
            ("jobs/job_add.cpp", '#include "maint/exit_screen.h"'),    # sideways
            ("data/job_record.h", '#include "ui/widgets/message_box.h"'),  # records see no widgets
            ("tools/check.cpp", '#  include "ui/platform/terminal/writer.h"'),  # lwtool has no terminal
        ]
        for rel, line in cases:
            with self.subTest(rel=rel):
                self.write(rel, "#pragma once\n" + line + "\n")
                result = self.run_check()
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"{rel}:2: {line.strip()}", result.stdout)
                (self.root / rel).unlink()


if __name__ == "__main__":
    unittest.main()

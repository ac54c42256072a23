#!/usr/bin/env python3
"""Checks that every #include "..." of the sources points down the layers.

The layers and what each may include come from cmake/layers.txt, the table
the build links by. A source in a layer may include its own folder and the
folders the table names for it; app/, bench/, fuzz/ and tests/ may include
anything. Prints each offending line as FILE:LINE: text, and exits 1 when
there is one.

    scripts/check_layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ("*.h", "*.cpp")


def read_layers(root):
    layers = {}
    for line in (root / "cmake" / "layers.txt").read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            layers[words[0]] = set(words[1:])
    return layers


def layer_of(path, layers):
    """The longest layer folder that holds path ("ui/platform/terminal/x.h" is in ui/platform)."""
    best = None
    for folder in layers:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def offences(root):
    layers = read_layers(root)
    for folder in sorted(layers):
        for pattern in SOURCES:
            for source in sorted((root / folder).rglob(pattern)):
                rel = source.relative_to(root).as_posix()
                if layer_of(rel, layers) != folder:
                    continue  # a deeper layer's file, checked under that layer
                allowed = layers[folder] | {folder}
                for number, text in enumerate(source.read_text(errors="replace").splitlines(), 1):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    target = layer_of(match.group(1), layers)
                    if target is not None and target not in allowed:
                        yield f"{rel}:{number}: {text.strip()}  ({folder} may not include {target})"


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(offences(root))
    for line in found:
        print(line)
    if found:
        print(f"check_layers: {len(found)} include(s) point up or sideways", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

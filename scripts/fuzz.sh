#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the index file fuzzer for a
# bounded time: scripts/fuzz.sh [seconds] [build dir]. The damaged test files
# seed the corpus; findings land in the build dir as crash-* files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=${2:-$top/build-fuzz}
# Only the fuzz target and what it links are built with clang.
echo "fuzz: building index_fuzz in $dir"
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_FUZZ=ON \
  -DLW_BENCH=OFF -DLW_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target index_fuzz
corpus="$dir/fuzz-corpus"
mkdir -p "$corpus"
# Seeds: each damaged index file with a fresh data file, and the reverse.
python3 - "$top/tests/keyfile/data" "$corpus" <<'PY'
import os, struct, sys
src, out = sys.argv[1], sys.argv[2]
data = b"S" + struct.pack("<H", 20) + b"\0" * 6 + b"\1\0\0" + b"\0" * 20
ops = bytes(range(0, 96))
for name in sorted(os.listdir(src)):
    if name.endswith(".py"):
        continue
    body = open(os.path.join(src, name), "rb").read()[:4096]
    if name.endswith(".ndx"):
        seed = struct.pack("<HH", len(body), len(data)) + body + data + ops
    else:
        seed = struct.pack("<HH", 0, len(body)) + body + ops
    open(os.path.join(out, name + ".seed"), "wb").write(seed)
PY
cd "$dir"
"$dir/fuzz/index_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 "$corpus"

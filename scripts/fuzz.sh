#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
# scripts/fuzz.sh [seconds per target] [build dir]. index_fuzz runs the index
# manager on fuzzed files and requests (the damaged test files seed it, with
# fresh files of several key lengths); job_files_fuzz runs sequences of
# job-file operations and fails on any finding of the consistency check;
# csv_import_fuzz reads any bytes as CSV and judges the rows as job lines
# (the import fixtures seed it); text_files_fuzz reads fuzzed settings files,
# PRINTER.DATs and help files (seeded with the shipped ones and a settings
# file of every key); journal_fuzz replays damaged and random redo journals.
# Findings land in the build dir as crash-* files; the targets' own files go
# to a directory of their own under the system's temporary directory, removed
# when they end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=${2:-$top/build-fuzz}
echo "fuzz: building index_fuzz, job_files_fuzz, csv_import_fuzz, text_files_fuzz and journal_fuzz in $dir"
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_FUZZ=ON \
  -DLW_BENCH=OFF -DLW_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target index_fuzz job_files_fuzz csv_import_fuzz text_files_fuzz journal_fuzz
mkdir -p "$dir/fuzz-corpus/index" "$dir/fuzz-corpus/job_files" "$dir/fuzz-corpus/csv_import" \
  "$dir/fuzz-corpus/text_files" "$dir/fuzz-corpus/journal"
cp "$top"/tests/data/data/import_*.csv "$dir/fuzz-corpus/csv_import/"
# Seeds: each damaged index file with a fresh data file, and the reverse;
# fresh files of the job files' key lengths with runs of requests; a few
# sequences of job-file operations; the settings file, PRINTER.DAT and the
# help file, each behind the byte that chooses its reader.
python3 - "$top/tests/keyfile/data" "$dir/fuzz-corpus" "$top" <<'PY'
import os, random, struct, sys
src, out, top = sys.argv[1], sys.argv[2], sys.argv[3]
data = b"S" + struct.pack("<H", 20) + b"\0" * 6 + b"\1\0\0" + b"\0" * 20
ops = bytes(b for i in range(96) for b in (i % 24, i, 0))
for name in sorted(os.listdir(src)):
    if name.endswith(".py"):
        continue
    body = open(os.path.join(src, name), "rb").read()[:4096]
    if name.endswith(".ndx"):
        seed = struct.pack("<HHHBB", len(body), len(data), 0, 0x80 | 7, 20) + body + data + ops
    else:
        seed = struct.pack("<HHHBB", 0, len(body), 0, 7, 20) + body + ops
    open(os.path.join(out, "index", name + ".seed"), "wb").write(seed)
rnd = random.Random(5)
for k in (4, 7, 17, 64):
    for fail in (0, 40, 0x8000 | 200):
        reqs = bytes(b for _ in range(300) for b in (rnd.choice([6, 6, 9, 22, 23, 20, 21, 2, 4, 17]), rnd.randrange(256), rnd.randrange(256)))
        seed = struct.pack("<HHHBB", 0, 0, fail, k, 109) + reqs
        open(os.path.join(out, "index", "fresh_%d_%d.seed" % (k, fail)), "wb").write(seed)
for n in range(4):
    seq = bytes(b for _ in range(200) for b in (rnd.choice([0, 0, 1, 2, 3, 4, 5, 6, 7]), rnd.randrange(256), 0, rnd.randrange(256), rnd.randrange(256)))
    open(os.path.join(out, "job_files", "sequence_%d.seed" % n), "wb").write(seq)
ini = (b"\xef\xbb\xbf# settings\nowner = Smith & Sons\ndrive_a = ~/floppy\ndrive_b = none\n"
       b"lpt1 = office\nlpt2 = /tmp/lpt2\nlpt3 = none\nlpt1_format = text\nformatter = mformat -i \"{dir}/a b.img\" {drive}\n"
       b"sound = off\nmouse = yes\ncolours = terminal\nbad line\nowner=\n")
open(os.path.join(out, "text_files", "settings.seed"), "wb").write(b"\0" + ini)
for n, path in ((1, "tests/data/data/PRINTER.DAT"), (2, "share/LEDGERWICK.HLP")):
    body = open(os.path.join(top, path), "rb").read()
    open(os.path.join(out, "text_files", os.path.basename(path) + ".seed"), "wb").write(bytes([n]) + body[:7000])
for n in range(3):
    cmds = bytes(b for i in range(40) for b in ((0x80 if i % 5 == 4 else 0) | (i & 1), rnd.randrange(256), rnd.randrange(8), rnd.randrange(256)))
    open(os.path.join(out, "journal", "commands_%d.seed" % n), "wb").write(b"\0" + cmds + bytes([rnd.randrange(256) for _ in range(4)] + [n]))
PY
cd "$dir"
# The targets commit their files (fsync) as the program does: on a RAM disk
# when there is one and no other temporary directory is asked for.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for target in index job_files csv_import text_files journal; do
  echo "fuzz: ${target}_fuzz for $seconds s"
  "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=20 -artifact_prefix="$dir/" "$dir/fuzz-corpus/$target"
done

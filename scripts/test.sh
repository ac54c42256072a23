#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build and
# its Debian package, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzz run of the index files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$top/scripts/setup.sh"

echo "test: normal build"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_WERROR=ON
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

echo "test: the Debian package"
(cd "$top/build" && cpack -G DEB >/dev/null && ls ledgerwick_*.deb)

echo "test: sanitizer build"
"$top/scripts/build.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DLW_SANITIZE=ON -DLW_BENCH=OFF -DLW_WERROR=ON
(cd "$top/build-asan" && ctest --output-on-failure -j "$jobs")

echo "test: a short fuzz run of the index files, the job files, the CSV import, the text files and the journal"
"$top/scripts/fuzz.sh" 15 >"$top/build-fuzz.log" 2>&1 || { tail -40 "$top/build-fuzz.log"; exit 1; }
tail -1 "$top/build-fuzz.log"

echo "test: all passed"

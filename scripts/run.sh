#!/usr/bin/env bash
# Installs what is missing, builds, and starts Ledgerwick in its data directory:
#   scripts/run.sh [DATA_DIR] [PROGRAM ARGS...]   (default: $LEDGERWICK_DATA, else ./run-data)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=${1:-${LEDGERWICK_DATA:-$PWD/run-data}}
[ $# -gt 0 ] && shift

"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

mkdir -p "$data"
echo "run: starting Ledgerwick in $data"
cd "$data"
exec "$top/build/app/ledgerwick" "$@"

#!/usr/bin/env bash
# Installs the Debian packages Ledgerwick needs to build and test, when missing.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libncurses-dev           # terminfo (tinfo) for the terminal backend
  libcups2-dev             # libcups for the printer ports
  libcairo2-dev libpango1.0-dev fonts-dejavu-core  # the PDF module: pages, text, its monospace face
  poppler-utils            # reading the PDFs back in the tests
  cups-daemon cups-client  # a private print server for the printer port tests
  libpq-dev                # libpq for the job book on PostgreSQL
  postgresql               # a private database server for its tests
  openssl                  # ... and the certificate of its TLS tests
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev libsqlite3-dev   # benchmarks and the stores they compare with
  clang libclang-rt-14-dev          # fuzz targets
  tmux                              # end-to-end tests in a real terminal
  xvfb xterm xdotool x11-apps       # ... and in a real xterm: a virtual display, keys and mouse, xwd
  stterm rxvt-unicode               # ... and in st and rxvt-unicode
  locales                           # a decimal-comma locale for the money tests
  python3                           # seeds for the fuzz run
  dpkg-dev file lintian             # the Debian package: dependencies, and its check
  man-db                            # the manual pages' check
  util-linux                        # setsid and setpriv for the install tests
  arj jlha-utils zip unzip          # the back-up and restore archivers (jlha-utils brings a Java runtime)
  mtools                            # formatting floppy images
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all build and test packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"

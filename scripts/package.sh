#!/usr/bin/env bash
# Builds the Debian package: a Release build for /usr with Debian's hardening
# flags, without tests and benchmarks, then cpack. Prints the package's path.
# Usage: scripts/package.sh [BUILD_DIR]   (default build/package)
# CORVANE_JOBS sets how many compile jobs run at once (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
build="${1:-$root/build/package}"
jobs="${CORVANE_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null
# An earlier version's package would match the install command's pattern too.
rm -f "$build"/corvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/corvane_*.deb

#!/usr/bin/env bash
# Builds Corvane with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test headless (offscreen platform). Exits non-zero on any failure.
# A second build with clang must be free of warnings too: it finds what GCC misses.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
build="$root/build/test"
jobs="${CORVANE_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
clang_build="$root/build/clang"
cmake -S "$root" -B "$clang_build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_WERROR=ON >/dev/null
cmake --build "$clang_build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" "$@"

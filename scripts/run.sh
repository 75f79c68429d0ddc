#!/usr/bin/env bash
# Builds Corvane and starts it. Extra arguments go to the application; with
# none it starts in demo mode, with a virtual phone to try the whole road on.
# It needs a graphical session (or Xvfb: xvfb-run -a ./scripts/run.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
build="$root/build/release"
# Configured once, and again only when a CMake file changed since.
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ] || [ -n "$(find "$root" -path "$root/build" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -newer "$cache" -print -quit)" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
fi
# Without tests and benchmarks the whole build is the three programs; one pass
# over it checks them faster than one pass per program. Errors still show.
echo "Building Corvane in $build ..." >&2
cmake --build "$build" --parallel "$(nproc)" >/dev/null
if [ $# -eq 0 ]; then
    set -- --demo
fi
exec "$build/src/app/corvane" "$@"

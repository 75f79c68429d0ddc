#!/usr/bin/env bash
# Builds Corvane and starts it. Extra arguments go to the application; with
# none it starts in demo mode, with a virtual phone to try the whole road on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target corvane corvane-send corvane-virtual-phone
if [ $# -eq 0 ]; then
    set -- --demo
fi
exec "$build/src/app/corvane" "$@"

#!/usr/bin/env bash
# Builds corvane and writes the picture of every window it can picture into
# docs/ (docs/NAME.png), off the screen. The user guide and the README use
# them; the next build turns the guide into Help.pdf again.
# With arguments, only the windows named (see: corvane --screenshot-windows).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target corvane
corvane="$build/src/app/corvane"
if [ $# -eq 0 ]; then
    mapfile -t names < <("$corvane" --screenshot-windows)
else
    names=("$@")
fi
for name in "${names[@]}"; do
    QT_QPA_PLATFORM=offscreen "$corvane" --screenshot "$root/docs/$name.png" --screenshot-window "$name" 2>/dev/null \
        || { echo "no picture of $name" >&2; exit 1; }
    echo "docs/$name.png"
done

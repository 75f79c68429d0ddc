#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo as they are installed.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE. Exits 77 (skipped) when neither validator is installed.
set -euo pipefail
ran=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$1"
    ran=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$2"
    ran=1
fi
[ "$ran" -eq 1 ] || { echo "skipped: neither desktop-file-validate nor appstreamcli is installed"; exit 77; }

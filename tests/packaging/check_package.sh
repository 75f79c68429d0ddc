#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree, unpacks it with
# dpkg-deb -x into a temporary folder (it is never installed) and checks that
# the programs run from there and every installed file is in its place.
# Usage: check_package.sh BUILD_DIR VERSION. Exits 77 (skipped) without cpack or dpkg-deb.
set -euo pipefail
build="$1"
version="$2"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! (cd "$build" && cpack -G DEB -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip) >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack did not build the package"
fi
deb="$(ls "$scratch"/out/*.deb)"
[ "$(dpkg-deb -f "$deb" Package)" = corvane ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends="$(dpkg-deb -f "$deb" Depends)"
# shlibdeps read the binaries: the Qt libraries they link are named with versions.
grep -q 'libqt6core6[^,]*(>=' <<<"$depends" || fail "no versioned Qt dependency from the binaries: $depends"
grep -q 'libqt6serialport6' <<<"$depends" || fail "serial port library missing from: $depends"
grep -q 'libphonenumber8' <<<"$depends" || fail "phone number library missing from: $depends"
grep -q 'qt6-qpa-plugins' <<<"$depends" || fail "platform plugins missing from: $depends"

dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
"$usr/bin/corvane-send" --help >"$scratch/send-help.txt" || fail "corvane-send --help failed"
grep -q -- '--device' "$scratch/send-help.txt" || fail "corvane-send --help lists no --device"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/corvane" --version)" = "corvane $version" ] || fail "corvane --version"

for file in share/corvane/Help.pdf share/applications/corvane.desktop \
            share/icons/hicolor/scalable/apps/corvane.svg share/metainfo/org.corvane.Corvane.metainfo.xml \
            share/man/man1/corvane.1.gz share/man/man1/corvane-send.1.gz; do
    [ -s "$usr/$file" ] || fail "missing from the package: /usr/$file"
done
[ "$(head -c 5 "$usr/share/corvane/Help.pdf")" = "%PDF-" ] || fail "Help.pdf is no PDF"
gzip -dc "$usr/share/man/man1/corvane-send.1.gz" | grep -q -- 'device' || fail "corvane-send manual page has no options"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/corvane.desktop" || fail "desktop entry"
fi
# Nothing outside /usr.
extra="$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$extra" ] || fail "files outside /usr: $extra"
echo "package $(basename "$deb") checked"

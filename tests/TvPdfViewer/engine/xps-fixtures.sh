#!/usr/bin/env bash
# Puts the font the XPS test documents embed into the engine tests' fixture
# folder (argument 1): DejaVuSans.ttf from Debian's fonts-dejavu-core, taken
# from the system when it is installed, otherwise downloaded once into
# $TAVREL_CACHE (default /var/cache/tavrel).
set -euo pipefail

OUT=${1:-/var/cache/tavrel/fixtures/engine}
FONT=DejaVuSans.ttf
[ -s "$OUT/$FONT" ] && exit 0
mkdir -p "$OUT"

system_font=/usr/share/fonts/truetype/dejavu/$FONT
if [ -s "$system_font" ]; then
    cp "$system_font" "$OUT/$FONT"
    exit 0
fi

cache=${TAVREL_CACHE:-/var/cache/tavrel}/packages/fonts-dejavu-core
if [ ! -s "$cache/$FONT" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && apt-get download fonts-dejavu-core >/dev/null 2>&1) || {
        apt-get update >/dev/null && (cd "$work" && apt-get download fonts-dejavu-core >/dev/null)
    }
    dpkg -x "$work"/fonts-dejavu-core_*.deb "$work/deb"
    mkdir -p "$cache"
    cp "$(find "$work/deb" -name "$FONT" | head -n 1)" "$cache/$FONT"
fi
cp "$cache/$FONT" "$OUT/$FONT"

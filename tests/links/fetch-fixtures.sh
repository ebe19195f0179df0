#!/usr/bin/env bash
# Prepares the link tests' real document in one folder (default
# /var/cache/tavrel/fixtures/links; reused when present): the LaTeX sources
# manual, a long PDF with an outline of hundreds of entries, page labels and
# named destinations, unpacked from its Debian documentation package without
# installing it.
set -euo pipefail

OUT=${1:-/var/cache/tavrel/fixtures/links}
PACKAGE=texlive-latex-base-doc
MEMBER=usr/share/doc/texlive-doc/latex/base/source2e.pdf
[ -s "$OUT/source2e.pdf" ] && exit 0
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

(cd "$WORK" && apt-get download "$PACKAGE" >/dev/null 2>&1) || {
    apt-get update >/dev/null && (cd "$WORK" && apt-get download "$PACKAGE" >/dev/null)
}
dpkg -x "$WORK"/${PACKAGE}_*.deb "$WORK/deb"
cp "$WORK/deb/$MEMBER" "$OUT/source2e.pdf.part"
mv "$OUT/source2e.pdf.part" "$OUT/source2e.pdf"

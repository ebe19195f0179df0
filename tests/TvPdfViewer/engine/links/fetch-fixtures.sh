#!/usr/bin/env bash
# Prepares the link tests' real documents in one folder (default
# /var/cache/tavrel/fixtures/links; reused when present): the LaTeX sources
# manual, a long PDF with an outline of hundreds of entries, page labels and
# named destinations, and the LaTeX3 sources (1,600 pages, an outline of
# about 900 entries) for the table-of-contents tests, unpacked from their
# Debian documentation package without installing it.
set -euo pipefail

OUT=${1:-/var/cache/tavrel/fixtures/links}
PACKAGE=texlive-latex-base-doc
MEMBERS=(usr/share/doc/texlive-doc/latex/base/source2e.pdf usr/share/doc/texlive-doc/latex/l3kernel/source3.pdf)
[ -s "$OUT/source2e.pdf" ] && [ -s "$OUT/source3.pdf" ] && exit 0
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

(cd "$WORK" && apt-get download "$PACKAGE" >/dev/null 2>&1) || {
    apt-get update >/dev/null && (cd "$WORK" && apt-get download "$PACKAGE" >/dev/null)
}
dpkg -x "$WORK"/${PACKAGE}_*.deb "$WORK/deb"
for member in "${MEMBERS[@]}"; do
    name=$(basename "$member")
    cp "$WORK/deb/$member" "$OUT/$name.part"
    mv "$OUT/$name.part" "$OUT/$name"
done

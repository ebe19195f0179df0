#!/usr/bin/env bash
# Prepares the engine tests' fixture files in one folder (default
# /var/cache/tavrel/fixtures/engine; reused when complete):
# - encrypted PDFs made with qpdf, one per revision and password encoding;
# - a real document from a Debian documentation package.
# Installs qpdf when it is missing (as root, without a terminal).
set -euo pipefail

OUT=${1:-/var/cache/tavrel/fixtures/engine}
RECIPE=1
STAMP="$OUT/.recipe"
[ "$(cat "$STAMP" 2>/dev/null)" = "$RECIPE" ] && exit 0
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! command -v qpdf >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=900 qpdf >/dev/null
fi

# A one-page document with some ink; qpdf writes its cross-reference table.
cat > "$WORK/raw.pdf" <<'PDF'
%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R
  /Resources << /Font << /F1 5 0 R >> >> >> endobj
4 0 obj << /Length 79 >> stream
0 0 0.5 rg 100 300 400 300 re f BT /F1 36 Tf 100 200 Td (Encrypted page) Tj ET
endstream endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
trailer << /Size 6 /Root 1 0 R >>
%%EOF
PDF
qpdf "$WORK/raw.pdf" "$WORK/base.pdf" 2>/dev/null || [ $? -eq 3 ]

encrypt() {  # name user-password key-length extra-options...
    local name=$1 user=$2 bits=$3
    shift 3
    qpdf --allow-weak-crypto --password-mode=bytes --encrypt "$user" owner "$bits" "$@" -- \
        "$WORK/base.pdf" "$OUT/$name" || [ $? -eq 3 ]  # 3: warnings only
}
encrypt r2-ascii.pdf secret 40
encrypt r3-utf8.pdf $'\xe4\xb8\xad\xe6\x96\x87' 128 --use-aes=n
encrypt r4-docenc.pdf $'caf\xe9' 128 --use-aes=n --force-V4
encrypt r4-aes-docenc.pdf $'caf\xe9' 128 --use-aes=y
encrypt r4-utf8.pdf $'\xe4\xb8\xad\xe6\x96\x87' 128 --use-aes=n --force-V4
encrypt r4-ansi.pdf $'\xd6\xd0\xce\xc4' 128 --use-aes=n --force-V4
encrypt r6-utf8.pdf $'\xe5\xaf\x86\xe7\xa0\x81' 256
# The owner password of r2-ascii.pdf is "owner".

# A real document: the manual of a small Debian documentation package.
(cd "$WORK" && apt-get download camlidl-doc >/dev/null 2>&1) || {
    apt-get update >/dev/null && (cd "$WORK" && apt-get download camlidl-doc >/dev/null)
}
dpkg -x "$WORK"/camlidl-doc_*.deb "$WORK/deb"
cp "$(find "$WORK/deb" -name '*.pdf' | head -n 1)" "$OUT/manual.pdf"

echo "$RECIPE" > "$STAMP"

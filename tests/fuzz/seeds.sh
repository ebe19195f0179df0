#!/usr/bin/env bash
# Prepares the fuzzer's seed documents in one folder (argument 1; reused when
# complete): real documents from Debian packages, the same PDFs with their
# streams uncompressed (so that mutations reach content streams and fonts),
# an XPS document written by Ghostscript, images in every format ImageMagick
# writes that the image view reads, and texts. The seeds the fuzzer makes
# itself from the tests' builders are added by tools/fuzz.sh.
set -euo pipefail

OUT=$1
RECIPE=1
STAMP="$OUT/.recipe"
[ "$(cat "$STAMP" 2>/dev/null)" = "$RECIPE" ] && exit 0
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

need() {  # command package
    command -v "$1" >/dev/null && return 0
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=900 "$2" >/dev/null
}
need qpdf qpdf
need gs ghostscript
need convert imagemagick

# package path-pattern name: one document out of a Debian package.
from_package() {
    local pkg=$1 pattern=$2 name=$3 deb
    (cd "$WORK" && apt-get download "$pkg" >/dev/null 2>&1) || {
        apt-get update >/dev/null && (cd "$WORK" && apt-get download "$pkg" >/dev/null)
    }
    deb=$(ls "$WORK"/"${pkg}"_*.deb | head -n 1)
    rm -rf "$WORK/x" && dpkg -x "$deb" "$WORK/x"
    local found
    found=$(find "$WORK/x" -path "$pattern" | head -n 1)
    [ -n "$found" ] || { echo "seeds: $pattern not in $pkg" >&2; exit 1; }
    cp "$found" "$OUT/$name"
}
from_package apvlv '*/Startup.pdf' apvlv-startup.pdf
from_package cups-filters '*/topsecret.pdf' cups-topsecret.pdf
from_package camlidl-doc '*.pdf' camlidl-manual.pdf

for pdf in apvlv-startup cups-topsecret; do
    qpdf --qdf --object-streams=disable "$OUT/$pdf.pdf" "$OUT/$pdf-qdf.pdf" || [ $? -eq 3 ]
done
qpdf --object-streams=generate "$OUT/apvlv-startup.pdf" "$OUT/apvlv-startup-objstm.pdf" || [ $? -eq 3 ]
qpdf --encrypt user owner 256 -- "$OUT/cups-topsecret.pdf" "$OUT/cups-topsecret-aes.pdf" || [ $? -eq 3 ]

gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -sOutputFile="$OUT/apvlv-startup.xps" "$OUT/apvlv-startup.pdf"

# Images: a small picture with colour and detail, in many encodings.
convert -seed 7 -size 48x36 plasma:fractal "$WORK/base.png"
convert "$WORK/base.png" -interlace PNG "$OUT/interlaced.png"
convert "$WORK/base.png" -alpha set -channel A -evaluate set 60% -depth 16 "$OUT/alpha16.png"
convert "$WORK/base.png" -colors 16 "$OUT/palette.png"
convert "$WORK/base.png" -interlace JPEG -quality 70 "$OUT/progressive.jpg"
convert "$WORK/base.png" -colorspace Gray "$OUT/gray.jpg"
convert -delay 10 "$WORK/base.png" \( "$WORK/base.png" -rotate 90 -resize 48x36! \) \
    \( "$WORK/base.png" -negate \) -loop 0 "$OUT/animated.gif"
convert "$WORK/base.png" \( "$WORK/base.png" -negate \) -compress LZW "$OUT/pages-lzw.tif"
convert "$WORK/base.png" -compress Zip "$OUT/deflate.tif"
convert "$WORK/base.png" -colors 16 -type Palette -compress RLE "BMP3:$OUT/rle.bmp"
convert "$WORK/base.png" "BMP:$OUT/v5.bmp"
convert "$WORK/base.png" -define icon:auto-resize=32,16 "$OUT/multi.ico"

# Texts: an English licence as UTF-8 and UTF-16, and Chinese in GBK.
head -c 12000 /usr/share/common-licenses/GPL-3 >"$OUT/license-utf8.txt"
iconv -f UTF-8 -t UTF-16LE "$OUT/license-utf8.txt" >"$OUT/license-utf16.txt"
printf '阅读器更新日志\n版本 2.2：修复了打开损坏文件时的问题。\n访问 https://example.cn/下载 或写信给 dev@example.cn。\n' |
    iconv -f UTF-8 -t GBK >"$OUT/changelog-gbk.txt"

echo "$RECIPE" >"$STAMP"

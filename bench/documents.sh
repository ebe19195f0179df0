# The benchmark's default documents: real PDFs from Debian documentation
# packages, fetched once into the cache with apt-get download and dpkg -x.
# Prints one path per line.
bench_documents() {
  local cache=$TAVREL_CACHE/bench-docs
  local -a wanted=(
    # package                  path inside the package
    "texlive-latex-base-doc    usr/share/doc/texlive-doc/latex/base/source2e.pdf"     # 1221 pages, long outline
    "texlive-latex-base-doc    usr/share/doc/texlive-doc/latex/l3kernel/interface3.pdf"
    "texlive-lang-cjk          usr/share/doc/texlive-doc/xelatex/xecjk/xeCJK.pdf"     # Chinese
    # Type 3 bitmap fonts: chess diagrams whose glyphs are CCITT image masks (dvips, Ghostscript)
    "texlive-games             usr/share/doc/texlive-doc/latex/chess-problem-diagrams/diagram.pdf"
    # Images: 305 screenshots and CT slices, 64 megapixels over 130 pages
    "invesalius                usr/share/invesalius/docs/user_guide_en.pdf"
    # A scanned manual: every page one greyscale image, no text
    "lure-of-the-temptress     usr/share/doc/lure-of-the-temptress/Manual.pdf"
  )
  mkdir -p "$cache"
  local entry pkg path
  for entry in "${wanted[@]}"; do
    read -r pkg path <<<"$entry"
    if [ ! -f "$cache/$pkg/$path" ]; then
      (cd "$cache" && rm -f "$pkg"_*.deb && apt-get download "$pkg" >/dev/null 2>&1 &&
        dpkg -x "$pkg"_*.deb "$pkg" && rm -f "$pkg"_*.deb) || { tv_log "cannot fetch $pkg"; continue; }
    fi
    [ -f "$cache/$pkg/$path" ] && echo "$cache/$pkg/$path"
  done
  bench_xps_document "$cache"
  bench_text_document "$cache"
  bench_image_document "$cache"
}

# A plain-text document of 5,000 numbered lines of Chinese and Latin text
# (about 0.5 MB), UTF-16 with a byte-order mark, once. Prints its path.
bench_text_document() {
  local cache=$1 txt=$1/bench-text.txt
  if [ ! -s "$txt" ]; then
    { printf '\xff\xfe'
      awk 'BEGIN { for (i = 1; i <= 5000; i++)
        printf "第 %d 行：阅读器打开纯文本文档的速度。The quick brown fox jumps over the lazy dog.\r\n", i }' |
        iconv -f UTF-8 -t UTF-16LE
    } >"$txt.tmp" && mv "$txt.tmp" "$txt" || tv_log "cannot write $txt"
  fi
  [ -s "$txt" ] && echo "$txt"
}

# A photo-like PNG of 1920 × 1080 pixels, 8 bits per channel (ImageMagick's plasma,
# about 2 MB), once. Prints its path.
bench_image_document() {
  local cache=$1 png=$1/bench-image.png
  if [ ! -s "$png" ]; then
    convert -size 1920x1080 -seed 7 plasma:fractal -blur 0x1 -depth 8 "$png.tmp.png" >/dev/null 2>&1 &&
      mv "$png.tmp.png" "$png" || tv_log "cannot write $png"
  fi
  [ -s "$png" ] && echo "$png"
}

# An XPS document: a Debian-packaged PDF (fetched above) written out by
# Ghostscript's xpswrite device, once. Prints its path.
bench_xps_document() {
  local cache=$1
  local pdf=$cache/texlive-games/usr/share/doc/texlive-doc/latex/jigsaw/jigsaw-doc.pdf
  local xps=$cache/jigsaw-doc.xps
  if [ ! -s "$xps" ] && [ -f "$pdf" ]; then
    command -v gs >/dev/null ||
      DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=900 ghostscript >/dev/null 2>&1
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -sOutputFile="$xps.tmp" "$pdf" >/dev/null 2>&1 &&
      mv "$xps.tmp" "$xps" || tv_log "cannot write $xps"
  fi
  [ -s "$xps" ] && echo "$xps"
}

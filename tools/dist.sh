# `./tavrel dist`: the archives a Windows user downloads. Sourced by ./tavrel
# after tools/harness.sh.
#
# For each architecture: the reader of the same optimised build the tests run
# (build/ARCH, -O2 with NDEBUG; its debug information is stripped here, so the
# archive holds the very code the suite tested), zipped with the help page as
# dist/TavrelReader-VERSION-x64.zip and -x86.zip, and the same files as
# Windows Installer packages, -x64.msi and -x86.msi (tools/msi/make-msi.sh; the
# installer test installs the x64 one), with the SHA-256 sums of all four in
# dist/TavrelReader-VERSION-SHA256SUMS. The x64 archive is then unpacked and
# its reader started under Wine with a document, as a user would (32-bit code
# cannot run on these machines; the x86 archive is built and linked only).
# Both readers first pass tools/pe-check.sh: only KnownDLLs in the import
# table, the PE hardening flags, stack canaries and checked copies.

# dist_pack ARCH LABEL OUTDIR: writes OUTDIR/TavrelReader-VERSION-LABEL.zip and
# the installer of the same two files, TavrelReader-VERSION-LABEL.msi; prints
# both paths.
dist_pack() {
  local arch=$1 label=$2 out=$3 dir version stage triple zipfile msifile stamp tests=OFF
  [ "$arch" = x86_64 ] && tests=ON  # keeps the configuration the tests use
  dir=$(tv_build "$arch" "$tests" TavrelReader)
  # The version comes from CMakeLists.txt; the build above has reconfigured if it changed.
  version=$(cat "$dir/version.txt")
  triple=$arch-w64-mingw32
  stage=$(mktemp -d)
  "$triple-strip" --strip-all -o "$stage/TavrelReader.exe" "$dir/src/app/TavrelReader.exe" \
    || tv_die "strip of the $arch reader failed"
  # Imports, PE flags and hardening: the canaries from the symbols of the
  # build, the headers once more from the file that ships.
  bash "$TAVREL_ROOT/tools/pe-check.sh" "$dir/src/app/TavrelReader.exe" >&2 &&
    bash "$TAVREL_ROOT/tools/pe-check.sh" "$stage/TavrelReader.exe" >&2 \
    || tv_die "the $arch reader fails the release check of its headers"
  cp "$TAVREL_ROOT/res/TvReader_Help.html" "$stage/"
  # Same files, same archive: times from the last commit, no extra attributes.
  stamp=$(git -C "$TAVREL_ROOT" log -1 --format=%ct 2>/dev/null || date +%s)
  touch -d "@$stamp" "$stage"/*
  zipfile="$out/TavrelReader-$version-$label.zip"
  rm -f "$zipfile"
  (cd "$stage" && zip -q -X -9 "$zipfile" TavrelReader.exe TvReader_Help.html) || tv_die "zip failed"
  msifile="$out/TavrelReader-$version-$label.msi"
  bash "$TAVREL_ROOT/tools/msi/make-msi.sh" "$arch" "$version" "$stage/TavrelReader.exe" \
    "$stage/TvReader_Help.html" "$msifile" || tv_die "the $label installer failed"
  rm -rf "$stage"
  echo "$zipfile"
  echo "$msifile"
}

# A one-page PDF with a line of text, written by hand: the offsets of the
# cross-reference table are counted here.
dist_sample_pdf() {
  local out=$1 body="" offsets=() obj
  local text="BT /F1 24 Tf 40 100 Td (Tavrel Reader) Tj ET"
  local objs=(
    "<< /Type /Catalog /Pages 2 0 R >>"
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
    "<< /Length ${#text} >>"$'\n'"stream"$'\n'"$text"$'\n'"endstream"
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
  )
  body="%PDF-1.4"$'\n'
  local i=1
  for obj in "${objs[@]}"; do
    offsets+=("${#body}")
    body+="$i 0 obj"$'\n'"$obj"$'\n'"endobj"$'\n'
    i=$((i + 1))
  done
  local xref=${#body}
  body+="xref"$'\n'"0 $i"$'\n'"0000000000 65535 f "$'\n'
  for obj in "${offsets[@]}"; do body+=$(printf '%010d 00000 n \n' "$obj")$'\n'; done
  body+="trailer"$'\n'"<< /Size $i /Root 1 0 R >>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
  printf '%s' "$body" >"$out"
}

# dist_try ZIP: unpacks the archive and starts its reader with a document;
# succeeds when the reader's window shows the document's name in its title.
dist_try() {
  local zipfile=$1 tmp pid title shot rc=0
  tmp=$(mktemp -d)
  unzip -q "$zipfile" -d "$tmp/unpacked" || tv_die "cannot unpack $zipfile"
  for f in TavrelReader.exe TvReader_Help.html; do
    [ -f "$tmp/unpacked/$f" ] || tv_die "$zipfile has no $f"
  done
  dist_sample_pdf "$tmp/sample.pdf"
  tv_prefix test
  tv_display private
  "$TAVREL_ROOT/tools/wine-run" "$tmp/unpacked/TavrelReader.exe" "$(windows_path "$tmp/sample.pdf")" \
    </dev/null >/dev/null 2>&1 &
  pid=$!
  title="sample.pdf - Tavrel Reader"
  local deadline=$((SECONDS + 60))
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      rc=1
      break
    fi
    sleep 0.3
  done
  if [ $rc -eq 0 ]; then
    shot="$TAVREL_ROOT/build/dist-try.png"
    sleep 1  # the first page's bitmap arrives from the render thread
    import -window root "$shot" 2>/dev/null && tv_log "the unpacked reader shows the document: $shot"
  fi
  kill "$pid" 2>/dev/null || true
  tv_wine_stop
  rm -rf "$tmp"
  [ $rc -eq 0 ] || tv_die "the reader unpacked from $zipfile did not show a document"
}

cmd_dist() {
  tv_packages zip unzip
  local out="$TAVREL_ROOT/dist" x64 x86 version files
  mkdir -p "$out"
  mapfile -t x64 < <(dist_pack x86_64 x64 "$out")
  mapfile -t x86 < <(dist_pack i686 x86 "$out")
  [ ${#x64[@]} -eq 2 ] && [ ${#x86[@]} -eq 2 ] || tv_die "packing failed"
  version=$(cat "$TAVREL_ROOT/build/x86_64/version.txt")
  files=()
  for f in "${x64[@]}" "${x86[@]}"; do files+=("$(basename "$f")"); done
  (cd "$out" && sha256sum "${files[@]}" >"TavrelReader-$version-SHA256SUMS")
  dist_try "${x64[0]}"
  tv_log "release $version:"
  (cd "$out" && ls -l "${files[@]}" "TavrelReader-$version-SHA256SUMS" >&2 &&
    cat "TavrelReader-$version-SHA256SUMS" >&2)
}

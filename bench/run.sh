#!/usr/bin/env bash
# run.sh BUILD-DIR DOCUMENT...: runs the benchmark executable under Wine and the
# native peers (mutool draw, pdftoppm) on the same pages, and prints one
# Markdown table (also written to BUILD-DIR/bench-results.md).
set -euo pipefail
build=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
repeat=${TAVREL_BENCH_REPEAT:-5}
pages=${TAVREL_BENCH_PAGES:-10}
# Start-up with and without the table of contents differs by less than the
# spread of single runs: more pairs.
toc_repeat=${TAVREL_BENCH_TOC_REPEAT:-15}
# Start-up against the floor: pairs of starts, alternating.
startup_repeat=${TAVREL_BENCH_STARTUP_REPEAT:-7}
# TAVREL_BENCH_STARTUP_ONLY=1: only the start-up rows. TAVREL_BENCH_TRACE=1:
# one more start of the reader per document with the start-up trace on,
# written to BUILD-DIR/bench-start-trace.txt.
startup_only=${TAVREL_BENCH_STARTUP_ONLY:-0}
# Extra arguments for tv_bench (e.g. --scroll-min-pages=N or --only=...).
read -r -a bench_args <<<"${TAVREL_BENCH_ARGS:-}"
raw="$build/bench-raw.tsv"
out="$build/bench-results.md"
reader="$build/src/app/TavrelReader.exe"
floor="$build/bench/tv_startup_floor.exe"
trace="$build/bench-start-trace.txt"
: >"$raw"
: >"$out"

# Same spread of pages as the benchmark executable: 1 + i*(n-1)/(count-1).
sample_pages() {
  local n=$1 count=$2 i list=()
  if [ "$count" -ge "$n" ]; then seq -s, 1 "$n"; return; fi
  for ((i = 0; i < count; i++)); do list+=($((1 + i * (n - 1) / (count - 1)))); done
  local IFS=,; echo "${list[*]}"
}

median_of() { sort -n | awk '{a[NR]=$1} END {if (NR==0) {print 0; exit} if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
stats_of() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.3f\t%.3f\t%.3f", a[1], m, a[NR]}'; }
now_ms() { date +%s%N | awk '{printf "%.3f", $1/1e6}'; }
result() { printf 'RESULT\t%s\t%s\t%s\t%s\tms%s\n' "$1" "$2" "$3" "$(printf '%s\n' "${@:5}" | stats_of)" "$4" >>"$raw"; }

# Milliseconds per page that mutool draw itself reports for its pages (its
# start and the document's opening left out): the native library's render.
mutool_page_ms() {  # dpi document pages
  mutool draw -q -st -r "$1" -F ppm -o /dev/null "$2" "$3" 2>&1 >/dev/null |
    sed -n 's/^total \([0-9]*\)ms.* \/ \([0-9]*\) pages.*/\1 \2/p' | awk '{printf "%.3f", $1 / $2}'
}

# A copy of a PDF whose catalog an incremental update writes again, with its
# outline (keep 1) or without it and its "show the outline" mode (keep 0):
# the two copies differ in nothing else.
catalog_copy() {  # document out keep
  local trailer root size info catalog prev offset xref
  trailer=$(mutool show -g "$1" trailer 2>/dev/null) || return 1
  root=$(sed -n 's/.*\/Root \([0-9]*\) 0 R.*/\1/p' <<<"$trailer")
  size=$(sed -n 's/.*\/Size \([0-9]*\).*/\1/p' <<<"$trailer")
  info=$(sed -n 's/.*\/Info \([0-9]* [0-9]* R\).*/\/Info \1 /p' <<<"$trailer")
  prev=$(tail -c 1024 "$1" | tr '\r' '\n' | awk '/^startxref/ {getline; v = $1} END {print v}')
  [ -n "$root" ] && [ -n "$size" ] && [ -n "$prev" ] || return 1
  catalog=$(mutool show -g "$1" "$root" 2>/dev/null | sed "s/^$root 0 obj *//") || return 1
  [ "$3" = 1 ] || catalog=$(sed -e 's/\/Outlines *[0-9]* [0-9]* R//' -e 's/\/PageMode *\/UseOutlines//' <<<"$catalog")
  cp "$1" "$2" && printf '\n' >>"$2"
  offset=$(stat -c %s "$2")
  printf '%s 0 obj\n%s\nendobj\n' "$root" "$catalog" >>"$2"
  xref=$(stat -c %s "$2")
  printf 'xref\n%s 1\n%010d 00000 n \ntrailer\n<< /Size %s /Root %s 0 R %s/Prev %s >>\nstartxref\n%s\n%%%%EOF\n' \
    "$root" "$offset" "$size" "$root" "$info" "$prev" "$xref" >>"$2"
}

# From a program's process start to its first complete paint of the document
# (the reader's views, or the floor's window, tell the debugger), in ms; empty
# when it never came.
startup_ms() {  # exe [document]
  local dir t0 line pid ms= args=()
  [ $# -ge 2 ] && args=("Z:${2//\//\\}")
  dir=$(mktemp -d)
  mkfifo "$dir/log"
  t0=$(now_ms)
  WINEDEBUG=-all,warn+debugstr "$here/../tools/wine-run" "$1" "${args[@]}" >/dev/null 2>"$dir/log" &
  pid=$!
  while IFS= read -r -t 60 line; do
    case $line in *"first page painted"*) ms=$(awk -v a="$t0" -v b="$(now_ms)" 'BEGIN {printf "%.3f", b - a}'); break ;; esac
  done <"$dir/log"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
  echo "$ms"
}
reader_startup_ms() { startup_ms "$reader" "$1"; }  # document

# The reader's start-up with the document against the floor's (a window
# program that only shows its window): pairs of starts, which one goes first
# alternating; each pair gives ours − floor and ours/floor, whose medians and
# spreads are the row's.
startup_against_floor() {  # document name
  local r a b ours=() base=() diffs=() ratios=()
  for ((r = 0; r < startup_repeat; r++)); do
    if ((r % 2 == 0)); then
      a=$(reader_startup_ms "$1"); b=$(startup_ms "$floor")
    else
      b=$(startup_ms "$floor"); a=$(reader_startup_ms "$1")
    fi
    [ -n "$a" ] && ours+=("$a")
    [ -n "$b" ] && base+=("$b")
    if [ -n "$a" ] && [ -n "$b" ]; then
      diffs+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f", a - b}')")
      ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f", a / b}')")
    fi
  done
  [ ${#ours[@]} -gt 0 ] && result "$2" "start-up against the floor" "with document" "" "${ours[@]}"
  [ ${#base[@]} -gt 0 ] && result "$2" "start-up against the floor" "floor" "" "${base[@]}"
  [ ${#diffs[@]} -gt 0 ] && result "$2" "start-up against the floor" "ours-floor" "" "${diffs[@]}"
  [ ${#ratios[@]} -gt 0 ] && printf 'RESULT\t%s\t%s\t%s\t%s\t\n' "$2" "start-up against the floor" "ours/floor" \
    "$(printf '%s\n' "${ratios[@]}" | stats_of)" >>"$raw"
  [ "${TAVREL_BENCH_TRACE:-0}" = 0 ] || traced_start "$1" "$2"
  return 0
}

# One start of the reader with the start-up trace on, appended to $trace. The
# reader runs on for a moment after its first page, for the milestones that
# come after it.
traced_start() {  # document name
  local pid i seen
  printf '# %s\n' "$2" >>"$trace"
  seen=$(grep -c 'first page painted' "$trace" || true)
  TAVREL_TRACE_START="Z:${trace//\//\\}" "$here/../tools/wine-run" "$reader" "Z:${1//\//\\}" >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 600; i++)); do
    [ "$(grep -c 'first page painted' "$trace" || true)" -gt "$seen" ] && break
    sleep 0.1
  done
  sleep 0.5
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
[ "${TAVREL_BENCH_TRACE:-0}" != 0 ] && : >"$trace"

for doc in "$@"; do
  name=$(basename "$doc")
  [ -f "$reader" ] && [ -f "$floor" ] && startup_against_floor "$doc" "$name"
  [ "$startup_only" = 1 ] && continue
  # Text and images have only the start-up rows.
  case ${name,,} in *.txt | *.png | *.bmp) continue ;; esac
  "$here/../tools/wine-run" "$build/bench/tv_bench.exe" --repeat="$repeat" --pages="$pages" "${bench_args[@]}" \
    "Z:${doc//\//\\}" | tr -d '\r' | grep '^RESULT' >>"$raw" || true

  # Only PDFs: the native peers below read no XPS.
  n=$(pdfinfo "$doc" 2>/dev/null | awk '/^Pages:/ {print $2}' || true)
  [ -n "$n" ] || continue
  list=$(sample_pages "$n" "$pages")
  count=$(echo "$list" | tr ',' '\n' | wc -l)
  for zoom in 1.0 2.0; do
    dpi=$(awk -v z="$zoom" 'BEGIN {printf "%d", 72 * z}')
    samples=()
    for ((r = 0; r < repeat; r++)); do
      t0=$(now_ms); mutool draw -q -r "$dpi" -F ppm -o /dev/null "$doc" "$list" 2>/dev/null || true; t1=$(now_ms)
      samples+=("$(awk -v a="$t0" -v b="$t1" -v c="$count" 'BEGIN {printf "%.3f", (b - a) / c}')")
    done
    printf 'RESULT\t%s\trender@%s\tmutool\t%s\tms/page\n' "$name" "$zoom" "$(printf '%s\n' "${samples[@]}" | stats_of)" >>"$raw"
    samples=()
    for ((r = 0; r < repeat; r++)); do samples+=("$(mutool_page_ms "$dpi" "$doc" "$list")"); done
    result "$name" "render@$zoom" "mutool:pages" "/page" "${samples[@]}"
    tmp=$(mktemp -d)
    samples=()
    for ((r = 0; r < repeat; r++)); do
      t0=$(now_ms)
      for p in ${list//,/ }; do pdftoppm -r "$dpi" -f "$p" -l "$p" "$doc" "$tmp/p" 2>/dev/null || true; done
      t1=$(now_ms); rm -f "$tmp"/*
      samples+=("$(awk -v a="$t0" -v b="$t1" -v c="$count" 'BEGIN {printf "%.3f", (b - a) / c}')")
    done
    rmdir "$tmp"
    printf 'RESULT\t%s\trender@%s\tpdftoppm\t%s\tms/page\n' "$name" "$zoom" "$(printf '%s\n' "${samples[@]}" | stats_of)" >>"$raw"
  done

  # Start-up to the first page: the reader against mutool drawing page 1 at
  # the screen's 96 dpi, process start included for both.
  if [ -f "$reader" ]; then
    ours=() native=()
    for ((r = 0; r < repeat; r++)); do
      ms=$(reader_startup_ms "$doc")
      [ -n "$ms" ] && ours+=("$ms")
      t0=$(now_ms); mutool draw -q -r 96 -F ppm -o /dev/null "$doc" 1 2>/dev/null || true; t1=$(now_ms)
      native+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", b - a}')")
    done
    [ ${#ours[@]} -gt 0 ] && result "$name" "start-up to first page" "reader" "" "${ours[@]}"
    result "$name" "start-up to first page" "mutool" "" "${native[@]}"
  fi

  # The same start-up with and without the table of contents: two copies of
  # the document that differ only in their catalog's outline, runs
  # alternating (which copy goes first alternates too). Each pair also gives
  # a ratio; their median and spread are the row's ratio.
  if [ -f "$reader" ] && [ -n "$(mutool show "$doc" outline 2>/dev/null | head -n 1)" ]; then
    copies=$(mktemp -d)
    if catalog_copy "$doc" "$copies/with.pdf" 1 && catalog_copy "$doc" "$copies/without.pdf" 0; then
      with=() without=() ratios=()
      for ((r = 0; r < toc_repeat; r++)); do
        if ((r % 2 == 0)); then
          a=$(reader_startup_ms "$copies/with.pdf"); b=$(reader_startup_ms "$copies/without.pdf")
        else
          b=$(reader_startup_ms "$copies/without.pdf"); a=$(reader_startup_ms "$copies/with.pdf")
        fi
        [ -n "$a" ] && with+=("$a")
        [ -n "$b" ] && without+=("$b")
        [ -n "$a" ] && [ -n "$b" ] && ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f", a / b}')")
      done
      [ ${#with[@]} -gt 0 ] && result "$name" "start-up to first page, ToC" "with ToC" "" "${with[@]}"
      [ ${#without[@]} -gt 0 ] && result "$name" "start-up to first page, ToC" "without ToC" "" "${without[@]}"
      [ ${#ratios[@]} -gt 0 ] && printf 'RESULT\t%s\t%s\t%s\t%s\t\n' "$name" "start-up to first page, ToC" "ratio" \
        "$(printf '%s\n' "${ratios[@]}" | stats_of)" >>"$raw"
    fi
    rm -rf "$copies"
  fi
done

# Documents of 5,000 to 20,000 pages in one flat page tree, generated.
[ "$startup_only" = 1 ] ||
  "$here/../tools/wine-run" "$build/bench/tv_bench.exe" --repeat="$(( repeat < 3 ? repeat : 3 ))" \
    --flat-tree=5000,10000,20000 | tr -d '\r' | grep '^RESULT' >>"$raw" || true

# Instructions of one page render (page 1 at zoom 1), counted by callgrind:
# far steadier than times. Each count is the run's total minus a run that
# opens the document the same way and renders nothing.
callgrind_ir() {  # variant document
  local dir out
  dir=$(mktemp -d)
  # Wine's loader itself runs under valgrind.
  TAVREL_WINE_WRAPPER="valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=$dir/cg.%p" \
    "$here/../tools/wine-run" "$build/bench/tv_bench.exe" --single="$1" --zoom=1.0 "Z:${2//\//\\}" \
    >/dev/null 2>&1 || true
  out=$(grep -l '^cmd:.*tv_bench' "$dir"/cg.* 2>/dev/null | head -n 1)
  [ -n "$out" ] && awk '/^summary:/ {print $2}' "$out"
  rm -rf "$dir"
}
callgrind_table=""
if command -v valgrind >/dev/null && [ $# -gt 0 ] && [ "${TAVREL_BENCH_CALLGRIND:-1}" != 0 ] && [ "$startup_only" != 1 ]; then
  first=$1
  base=$(callgrind_ir open "$first"); ours=$(callgrind_ir ours "$first"); rawir=$(callgrind_ir raw "$first")
  if [ -n "$base" ] && [ -n "$ours" ] && [ -n "$rawir" ]; then
    callgrind_table=$(awk -v b="$base" -v o="$ours" -v r="$rawir" -v d="$(basename "$first")" 'BEGIN {
      printf "| %s | page 1, zoom 1 | %.1f M | %.1f M | %.2f |\n", d, (o - b) / 1e6, (r - b) / 1e6, (o - b) / (r - b) }')
  fi
fi

# One row per document and measure: every variant's median (min-max), and ours/raw.
[ "$startup_only" = 1 ] || awk -F'\t' '
  { key = $2 "\t" $3; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    cell[key, $4] = sprintf("%.3f (%.3f–%.3f)", $6, $5, $7); med[key, $4] = $6; unit[key] = $8 }
  END {
    print "| document | measure | unit | ours | raw MuPDF | ours/raw | mutool draw | pdftoppm | notes |"
    print "|---|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      k = order[i]; split(k, parts, "\t")
      if (!((k, "ours") in cell)) continue
      ratio = (med[k, "raw"] > 0) ? sprintf("%.2f", med[k, "ours"] / med[k, "raw"]) : "–"
      note = "–"
      if ((k, "ours:load") in med)
        note = sprintf("ours: page load / first render / render again %.2f / %.2f / %.2f", med[k, "ours:load"], med[k, "ours:first"], med[k, "ours:again"])
      else if ((k, "ours:idle") in med)
        note = sprintf("raw = one render of that page; painting with nothing to wait for %.2f", med[k, "ours:idle"])
      printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", parts[1], parts[2], unit[k],
        cell[k, "ours"], ((k, "raw") in cell) ? cell[k, "raw"] : "–", ratio,
        ((k, "mutool") in cell) ? cell[k, "mutool"] : "–", ((k, "pdftoppm") in cell) ? cell[k, "pdftoppm"] : "–", note
    }
  }' "$raw" | tee -a "$out"

# Our executable against Debian's native mutool: raw MuPDF's render in our
# build against the render mutool reports for the same pages at the same
# resolution, and the reader's start-up against mutool drawing page 1.
[ "$startup_only" = 1 ] || {
  echo
  echo "| document | measure | unit | our executable | native mutool draw | ours/native |"
  echo "|---|---|---|---|---|---|"
  awk -F'\t' '
    { key = $2 "\t" $3; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
      cell[key, $4] = sprintf("%.3f (%.3f–%.3f)", $6, $5, $7); med[key, $4] = $6; unit[key] = $8 }
    END {
      for (i = 1; i <= n; i++) {
        k = order[i]; split(k, parts, "\t")
        if ((k, "mutool:pages") in med) { a = "raw"; b = "mutool:pages"; what = "raw MuPDF " parts[2] }
        else if ((k, "reader") in med) { a = "reader"; b = "mutool"; what = parts[2] " (process start included)" }
        else continue
        if (!((k, a) in med)) continue
        printf "| %s | %s | %s | %s | %s | %s |\n", parts[1], what, unit[k], cell[k, a], cell[k, b],
          (med[k, b] > 0) ? sprintf("%.2f", med[k, a] / med[k, b]) : "–"
      }
    }' "$raw"
} | tee -a "$out"
# The table of contents must not delay the first page: the reader's start-up
# on a document with an outline against the same pages without one.
if grep -q $'\twith ToC\t' "$raw"; then
  {
    echo
    echo "| document | measure | unit | with ToC | without ToC | with/without, pairs |"
    echo "|---|---|---|---|---|---|"
    awk -F'\t' '
      $4 == "with ToC" || $4 == "without ToC" {
        if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
        cell[$2, $4] = sprintf("%.3f (%.3f–%.3f)", $6, $5, $7); med[$2, $4] = $6; what[$2] = $3; unit[$2] = $8 }
      $4 == "ratio" { ratio[$2] = sprintf("%.2f (%.2f–%.2f)", $6, $5, $7) }
      END {
        for (i = 1; i <= n; i++) {
          d = order[i]
          if (!((d, "with ToC") in med) || !((d, "without ToC") in med)) continue
          printf "| %s | %s (process start included) | %s | %s | %s | %s |\n", d, what[d], unit[d], cell[d, "with ToC"],
            cell[d, "without ToC"], (d in ratio) ? ratio[d] : "–"
        }
      }' "$raw"
  } | tee -a "$out"
fi
# Start-up to the first page against what Windows itself needs to show a
# window: the reader with each document against the floor program, in pairs.
if grep -q $'\tstart-up against the floor\t' "$raw"; then
  {
    echo
    echo "| document | start-up to first page | unit | reader with the document | floor (a window only) | ours − floor, pairs | ours/floor, pairs |"
    echo "|---|---|---|---|---|---|---|"
    awk -F'\t' '
      $3 == "start-up against the floor" {
        if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
        if ($4 == "ours/floor") cell[$2, $4] = sprintf("%.2f (%.2f–%.2f)", $6, $5, $7)
        else cell[$2, $4] = sprintf("%.1f (%.1f–%.1f)", $6, $5, $7)
      }
      END {
        for (i = 1; i <= n; i++) {
          d = order[i]
          printf "| %s | process start included | ms | %s | %s | %s | %s |\n", d,
            ((d, "with document") in cell) ? cell[d, "with document"] : "–", ((d, "floor") in cell) ? cell[d, "floor"] : "–",
            ((d, "ours-floor") in cell) ? cell[d, "ours-floor"] : "–", ((d, "ours/floor") in cell) ? cell[d, "ours/floor"] : "–"
        }
      }' "$raw"
  } | tee -a "$out"
fi
if [ "${TAVREL_BENCH_TRACE:-0}" != 0 ] && [ -s "$trace" ]; then
  echo
  echo "Start-up trace, one start per document ($trace):"
  tr -d '\r' <"$trace" | sed 's/^TavrelReader: start //'
fi
if [ -n "$callgrind_table" ]; then
  {
    echo
    echo "| document | render | ours (instructions) | raw MuPDF | ours/raw |"
    echo "|---|---|---|---|---|"
    echo "$callgrind_table"
  } | tee -a "$out"
fi
# Opening large plain texts: the first painted lines and the peak memory,
# against a text of 1 KB.
if [ -f "$reader" ]; then
  { echo; bash "$here/texts.sh" "$reader"; } | tee -a "$out"
fi
echo
echo "Median (min–max) of $repeat runs, $pages sample pages per document; start-up against the floor: $startup_repeat pairs. Written to $out."

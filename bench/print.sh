#!/usr/bin/env bash
# Printing 100 pages of a PDF through the reader's print job onto the CUPS
# PDF queue, against MuPDF's own `mutool draw -F pdf` of the same pages: the
# time, the size of the produced PDF and how much of its text is still text.
#   bench/print.sh [document.pdf]   (default: source2e.pdf of the bench documents)
set -euo pipefail
TAVREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TAVREL_ROOT
source "$TAVREL_ROOT/tools/harness.sh"
TV_XVFB_PID=
work=$(mktemp -d)
trap '[ -n "$TV_XVFB_PID" ] && kill "$TV_XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT

tv_packages mupdf-tools
doc=${1:-}
if [ -z "$doc" ]; then
  source "$TAVREL_ROOT/bench/documents.sh"
  doc=$(bench_documents | grep '/source2e.pdf$' | head -n 1)
fi
[ -f "$doc" ] || tv_die "no document to print"
dir=$(tv_build x86_64 ON tv_print_tests)
tv_prefix test
tv_display private
tv_cups
tv_wine_warm

tv_log "printing pages 1-100 of $doc"
line=$("$TAVREL_ROOT/tools/wine-run" "$dir/tests/print/tv_print_tests.exe" --gtest_color=no \
  --gtest_also_run_disabled_tests --gtest_filter='*HundredPagesForTheBenchmark' \
  --bench-doc="$doc" 2>/dev/null | tr -d '\r' | grep '^BENCH' || true)
tv_wine_stop
[ -n "$line" ] || tv_die "the print job gave no result"
read -r _ _ thread_s _ ready_s _ bytes _ pages _ chars <<<"$line"

start=$(date +%s.%N)
mutool draw -q -F pdf -o "$work/mutool.pdf" "$doc" 1-100 2>/dev/null
end=$(date +%s.%N)
mu_s=$(awk "BEGIN { print $end - $start }")
mu_bytes=$(stat -c %s "$work/mutool.pdf")
mu_chars=$(pdftotext "$work/mutool.pdf" - 2>/dev/null | tr -d ' \n\f' | wc -m)

printf '%-28s %10s %12s %8s %12s\n' "100 pages of $(basename "$doc")" seconds bytes pages text-chars
printf '%-28s %10.2f %12d %8d %12d\n' "reader -> CUPS PDF queue" "$ready_s" "$bytes" "$pages" "$chars"
printf '%-28s %10.2f %12s %8s %12s\n' "  (print thread alone)" "$thread_s" - - -
printf '%-28s %10.2f %12d %8d %12d\n' "mutool draw -F pdf" "$mu_s" "$mu_bytes" 100 "$mu_chars"

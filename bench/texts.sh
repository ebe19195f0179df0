#!/usr/bin/env bash
# texts.sh READER-EXE: opens generated plain-text files (UTF-8 Chinese without
# a byte-order mark) of 20 MB and 200 MB in the reader, and a 1 KB one as the
# floor (process start, window, a text of a few lines), and prints a Markdown
# table: milliseconds from the process start to the first painted lines, and
# the reader's peak memory (VmHWM of its process), median (min-max) of the runs.
set -euo pipefail
reader=$1
here=$(cd "$(dirname "$0")" && pwd)
repeat=${TAVREL_BENCH_TEXT_REPEAT:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

now_ms() { date +%s%N | awk '{printf "%.3f", $1/1e6}'; }
stats_of() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.0f (%.0f–%.0f)", m, a[1], a[NR]}'; }
median_of() { sort -n | awk '{a[NR]=$1} END {print (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2}'; }

# Lines of Chinese and Latin text, cut at the size (which may end inside a character).
make_text() {  # file bytes
  yes '第一千零一行：中文文本的一行，用来测量打开大文件所需的时间与内存。Some Latin words as well.' |
    head -c "$2" >"$1" || [ -s "$1" ]  # yes ends by the broken pipe
}

# "MS MB" of one open: the first painted lines and the peak memory then.
open_once() {  # file
  local log t0 line pid ms= peak=0 h
  rm -f "$dir/log"; mkfifo "$dir/log"
  t0=$(now_ms)
  WINEDEBUG=-all,warn+debugstr "$here/../tools/wine-run" "$reader" "Z:${1//\//\\}" >/dev/null 2>"$dir/log" &
  pid=$!
  while IFS= read -r -t 60 line; do
    case $line in *"first text lines painted"*) ms=$(awk -v a="$t0" -v b="$(now_ms)" 'BEGIN {printf "%.3f", b - a}'); break ;; esac
  done <"$dir/log"
  # The loader becomes the Windows process: its peak is the reader's.
  h=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$h" ] && peak=$h
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$ms" ] && echo "$ms $peak"
}

make_text "$dir/floor.txt" 1024
make_text "$dir/text-20MB.txt" $((20 << 20))
make_text "$dir/text-200MB.txt" $((200 << 20))
echo "| text | first lines, ms | floor (1 KB), ms | ratio | peak memory, MB | floor, MB |"
echo "|---|---|---|---|---|---|"
for size in 20MB 200MB; do
  ms=() mb=() fms=() fmb=()
  for ((r = 0; r < repeat; r++)); do
    if out=$(open_once "$dir/floor.txt") && [ -n "$out" ]; then fms+=("${out% *}"); fmb+=("${out#* }"); fi
    if out=$(open_once "$dir/text-$size.txt") && [ -n "$out" ]; then ms+=("${out% *}"); mb+=("${out#* }"); fi
  done
  if [ ${#ms[@]} -eq 0 ] || [ ${#fms[@]} -eq 0 ]; then
    echo "| $size UTF-8 | never painted | – | – | – | – |"
    continue
  fi
  ratio=$(awk -v a="$(printf '%s\n' "${ms[@]}" | median_of)" -v b="$(printf '%s\n' "${fms[@]}" | median_of)" 'BEGIN {printf "%.2f", a / b}')
  echo "| $size UTF-8 | $(printf '%s\n' "${ms[@]}" | stats_of) | $(printf '%s\n' "${fms[@]}" | stats_of) | $ratio |" \
       "$(printf '%s\n' "${mb[@]}" | stats_of) | $(printf '%s\n' "${fmb[@]}" | stats_of) |"
done

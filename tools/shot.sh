#!/usr/bin/env bash
# shot.sh EXE OUT.png [WINDOWS-PATH]: starts the reader on the current (virtual)
# display, waits until its window is shown and the screen has stopped changing,
# saves the whole screen and ends the reader.
set -u
exe=$1 out=$2
shift 2
"$(dirname "$0")/wine-run" "$exe" "$@" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

deadline=$((SECONDS + 40))
until xdotool search --onlyvisible --name 'Tavrel Reader' >/dev/null 2>&1; do
  kill -0 $pid 2>/dev/null || { echo "shot: the reader ended before showing its window" >&2; exit 1; }
  [ $SECONDS -lt $deadline ] || { echo "shot: no reader window after 40 s" >&2; exit 1; }
  sleep 0.2
done

# Painted: three screenshots in a row that are identical (or the time is up).
tmp=$(mktemp -d)
prev= same=0
deadline=$((SECONDS + 30))
while [ $SECONDS -lt $deadline ] && [ $same -lt 2 ]; do
  sleep 0.4
  import -window root "$tmp/now.png" 2>/dev/null || continue
  sum=$(md5sum <"$tmp/now.png")
  if [ "$sum" = "$prev" ]; then same=$((same + 1)); else same=0; fi
  prev=$sum
done
mkdir -p "$(dirname "$out")"
mv "$tmp/now.png" "$out"
rm -rf "$tmp"
echo "shot: $out"

#!/usr/bin/env bash
# run-at-dpi.sh DPI EXE [ARGS...]: runs a Windows executable under Wine on a
# screen of DPI dots per inch. The dpi is a setting of the whole Wine prefix
# (HKCU\Control Panel\Desktop\LogPixels, read when a process starts), so this
# runs in a copy of the test prefix made once for that dpi; the prefix every
# other test uses keeps 96. The copy's own wineserver ends with the run.
set -u
dpi=$1
shift
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
base=${TAVREL_WINEPREFIX:-/var/cache/tavrel/wine64-test}
prefix=$base-dpi$dpi
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

recipe=$(cd "$base" 2>/dev/null && ls -d .tavrel-prefix-* 2>/dev/null | head -n 1)
[ -n "$recipe" ] || { echo "run-at-dpi: no prepared Wine prefix at $base (run through ./tavrel test)" >&2; exit 2; }
# The copy follows the recipe of the prefix it was made from.
ready="$prefix/$recipe.dpi$dpi"
(
  flock 9
  if [ ! -f "$ready" ]; then
    echo "run-at-dpi: preparing $prefix" >&2
    rm -rf "$prefix"
    cp -a "$base" "$prefix" || exit 2
    rm -f "$prefix"/.tavrel-prefix-*
    WINEPREFIX=$prefix WINEDEBUG=-all /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' \
      /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null || exit 2
    WINEPREFIX=$prefix "$wineserver" -w
    touch "$ready"
  fi
) 9>"$base-dpi$dpi.lock" || { echo "run-at-dpi: cannot prepare $prefix" >&2; exit 2; }

TAVREL_WINEPREFIX=$prefix "$tools/wine-run" "$@" </dev/null
rc=$?
WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1
exit $rc

#!/usr/bin/env bash
# Registers the fake Office server's in-process build, as the in-process
# server only, in the Wine prefix of TAVREL_PREFIX_TAG. With no local server
# there, the reader takes its in-process path and the server's window lives in
# the reader's process, where Wine 8 draws it: a hosted document can be seen.
#   TAVREL_PREFIX_TAG=office-inproc tools/office-inproc-prefix.sh
#   TAVREL_PREFIX_TAG=office-inproc ./tavrel shot DOCUMENT OUT.png
# A document for it: tv_office_tests --gtest_also_run_disabled_tests
#   --gtest_filter=*ShowcaseDocument --showcase=PATH
set -euo pipefail
TAVREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TAVREL_ROOT
source "$TAVREL_ROOT/tools/harness.sh"
# Never the shared test prefix: there the local server must be found first.
[ -n "${TAVREL_PREFIX_TAG:-}" ] || tv_die "set TAVREL_PREFIX_TAG to a prefix of its own (e.g. office-inproc)"
dll=$TAVREL_ROOT/build/x86_64/tests/officeserver/tv_fake_office_inproc.dll
[ -f "$dll" ] || tv_die "build first (./tavrel build): no $dll"
tv_prefix test
if tv_wine reg query 'HKCR\CLSID\{00020906-0000-0000-C000-000000000046}\LocalServer32' >/dev/null 2>&1; then
  tv_die "$TAVREL_WINEPREFIX has the local server (a test prefix): use another TAVREL_PREFIX_TAG"
fi
tv_wine regsvr32 /s "$(winepath_of "$dll")" || tv_die "regsvr32 failed"
WINEPREFIX=$TAVREL_WINEPREFIX "$(tv_wineserver)" -w
tv_log "registered in $TAVREL_WINEPREFIX"

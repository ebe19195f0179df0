#!/usr/bin/env bash
# pe-check.sh EXE: what Windows reads from the reader's headers before a line
# of it runs, and what the build promised to put into its code.
#   - Import table: only KnownDLLs, which Windows always takes from the system
#     folder, and the common controls, which the manifest sends to the side-by-
#     side assembly. Any other DLL named there is looked for in the program's
#     folder first, and its DllMain runs before the reader's entry point.
#   - PE flags: relocatable at a random base, with its relocations kept; data
#     not executable; on x64 high-entropy randomness; on x86 no exception
#     handler accepted from the image.
#   - When the file still has its symbol table: stack canaries and the checked
#     copy functions of _FORTIFY_SOURCE are linked in.
# Prints every failure and exits 1 when there is one. Used by `./tavrel dist`
# on the released files and by ctest on the build's reader.
set -u
exe=${1:?usage: pe-check.sh EXE}
[ -f "$exe" ] || { echo "pe-check: no file $exe" >&2; exit 2; }

format=$(objdump -f "$exe" 2>/dev/null | sed -n 's/.*file format \(.*\)/\1/p' | head -n 1)
case $format in
  pei-x86-64) triple=x86_64-w64-mingw32 ;;
  pei-i386) triple=i686-w64-mingw32 ;;
  *) echo "pe-check: $exe is no Windows executable ($format)" >&2; exit 2 ;;
esac
headers=$("$triple-objdump" -p "$exe") || { echo "pe-check: cannot read $exe" >&2; exit 2; }

failures=0
fail() { echo "pe-check: $exe: $*" >&2; failures=$((failures + 1)); }

# KnownDLLs of Windows 7 and later that the reader may import, and comctl32.
allowed=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll "
imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
  case $allowed in
    *" $dll "*) ;;
    *) fail "imports $dll, which is no KnownDLL: Windows would look for it in the reader's folder first" ;;
  esac
done

flags=$(printf '%s\n' "$headers" | sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p')
want="DYNAMIC_BASE NX_COMPAT"
if [ $triple = x86_64-w64-mingw32 ]; then want="$want HIGH_ENTROPY_VA"; else want="$want NO_SEH"; fi
for flag in $want; do
  printf '%s\n' "$flags" | grep -qw "$flag" || fail "DllCharacteristics lack $flag"
done
printf '%s\n' "$headers" | grep -qi 'relocations stripped' && fail "its relocations are stripped: it cannot move to a random base"
"$triple-objdump" -h "$exe" | grep -qw '\.reloc' || fail "has no .reloc section: it cannot move to a random base"

symbols=$("$triple-nm" "$exe" 2>/dev/null)
if [ -n "$symbols" ]; then
  printf '%s\n' "$symbols" | grep -qE ' _?__stack_chk_fail$' || fail "has no stack canaries (__stack_chk_fail is not linked)"
  printf '%s\n' "$symbols" | grep -qE ' _?__(memcpy|memmove|memset|strcpy|strcat|strncpy|strncat|sprintf|snprintf|vsprintf|vsnprintf)_chk$' \
    || fail "has none of _FORTIFY_SOURCE's checked functions"
fi

[ $failures -eq 0 ] || exit 1
echo "pe-check: $exe: imports $(echo $imports | tr ' ' ','); $(echo $want | tr ' ' ','); relocations kept${symbols:+; canaries and checked copies linked}"

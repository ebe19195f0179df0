#!/usr/bin/env bash
# install-test.sh READER_EXE PROBE_EXE VERSION: the x64 package as a user meets
# it, in a Wine prefix of its own (<test prefix>-msi, made once per recipe and
# made again when a run did not end with a clean uninstall):
#   for this user: install an older build, upgrade it with this one, check
#   the files, the shortcut and the keys, uninstall, and compare the registry
#   and drive C with what they were before;
#   for all users: the same checks, and a PDF and a text file with Chinese
#   names and spaces opened through the shell.
set -u
exe=$1 probe=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tools/dist.sh"  # dist_sample_pdf
base=${TAVREL_WINEPREFIX:-/var/cache/tavrel/wine64-test}
prefix=$base-msi
recipe=.tavrel-msi-prefix-1
dirty=.tavrel-msi-installed
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

fail() { echo "FAIL: $*" >&2; exit 1; }
# No menu entries or file types of the Linux desktop: the prefix stays the only thing changed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export TAVREL_WINEPREFIX=$prefix
wine() { "$root/tools/wine-run" "$@" </dev/null; }
# The probe's lines without the carriage returns of Windows' text output.
run_probe() { wine "$probe" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
winpath() { local abs; abs=$(realpath -m -- "$1"); echo "Z:${abs//\//\\}"; }

for tool in wixl msiinfo msibuild; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages wixl and msitools; ./tavrel installs them)"
done
work=$(mktemp -d)
trap 'WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1; rm -rf "$work"' EXIT

if [ ! -f "$prefix/$recipe" ] || [ -f "$prefix/$dirty" ]; then
  echo "preparing the Wine prefix $prefix"
  WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wine wineboot --init >/dev/null 2>&1
  bash "$root/tools/fontreg.sh" test >"$work/fonts.reg" || fail "cannot write the registry file"
  wine regedit /S "$(winpath "$work/fonts.reg")" >/dev/null 2>&1
  WINEPREFIX=$prefix "$wineserver" -w
  touch "$prefix/$recipe"
fi

# The packages: this build, and the same reader as an older version.
old=0.1.0
[ "$(printf '%s\n%s\n' "$old" "$version" | sort -V | head -n 1)" = "$old" ] && [ "$old" != "$version" ] ||
  fail "version $version is not above $old"
help=$root/res/TvReader_Help.html
bash "$root/tools/msi/make-msi.sh" x86_64 "$version" "$exe" "$help" "$work/new.msi" || fail "cannot build the package"
bash "$root/tools/msi/make-msi.sh" x86_64 "$old" "$exe" "$help" "$work/old.msi" || fail "cannot build the older package"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/{\1}/p' "$root/tools/msi/TavrelReader.wxs")

user=$(id -un)

# records: a registry export as one line per key and one per value ("[key]\tvalue"),
# less what Wine itself rewrites at every start (the devices under Hardware and
# System, the session's system parameters) and the empty keys that Windows
# Installer keeps for its own bookkeeping once it has been used.
records() {
  tr -d '\r' | awk '/^\[/ { key = $0; print key; next } /./ { print key "\t" $0 }' |
    grep -v -E '^\[HKEY_LOCAL_MACHINE\\(Hardware|System)\\|^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters' |
    grep -v -P '^[^\t]*\\Installer(\\[^\t]*)?\]$'
}
snapshot() {  # snapshot NAME: both registry hives and the file list of drive C
  local hive
  for hive in HKEY_CURRENT_USER HKEY_LOCAL_MACHINE; do
    wine regedit /E "$(winpath "$work/$1-$hive.reg")" "$hive" >/dev/null 2>&1 || fail "cannot export $hive"
    iconv -f UTF-16 -t UTF-8 "$work/$1-$hive.reg" | records >"$work/$1-$hive.txt"
  done
  (cd "$prefix/drive_c" && find . | LC_ALL=C sort) >"$work/$1-files.txt"
}
msiexec() {  # msiexec /i|/x PACKAGE [PROPERTY=VALUE...]: quiet, with a log kept for a failure
  local action=$1 package=$2 log="$work/msiexec.log"
  shift 2
  wine msiexec "$action" "$(winpath "$package")" "$@" /qn /l*v "$(winpath "$log")" >/dev/null 2>&1 ||
    { iconv -f GBK -t UTF-8 "$log" 2>/dev/null | tail -30; fail "msiexec $action $(basename "$package") $* failed"; }
}
products() { run_probe products "$upgrade_code" >"$work/products.txt" || fail "probe products"; }

# check_installed HKCU|HKLM WINDIR UNIXDIR LNK: the files, the shortcut and the keys.
check_installed() {
  local keys=$1 windir=$2 unixdir=$3 lnk=$4
  cmp -s "$exe" "$unixdir/TavrelReader.exe" || fail "the installed exe is not the build's"
  cmp -s "$help" "$unixdir/TvReader_Help.html" || fail "the installed help page is not the project's"
  [ -f "$lnk" ] || fail "no Start menu shortcut at $lnk"
  run_probe shortcut "$(winpath "$lnk")" "$windir\\TavrelReader.exe" || fail "the shortcut does not start the reader"
  run_probe registration "$keys" "$windir" >"$work/registration.txt" ||
    { grep -v '^ok ' "$work/registration.txt"; fail "registration under $keys"; }
  tail -n 1 "$work/registration.txt"
  run_probe defaults >"$work/defaults-now.txt" || fail "probe defaults"
  diff "$work/defaults-before.txt" "$work/defaults-now.txt" || fail "the package changed the default of an extension"
}

# check_removed: the registry and drive C as before the first installation.
check_removed() {
  local rc=0 hive
  products
  [ ! -s "$work/products.txt" ] || fail "still installed: $(cat "$work/products.txt")"
  snapshot after
  for hive in HKEY_CURRENT_USER HKEY_LOCAL_MACHINE; do
    diff "$work/before-$hive.txt" "$work/after-$hive.txt" >"$work/$hive.diff" ||
      { echo "left in $hive:"; head -40 "$work/$hive.diff"; rc=1; }
  done
  # Windows Installer's own folders (its package cache, its product icons)
  # stay, empty, and the temporary folder has what Wine's printing put there
  # when the reader started; nothing else may differ.
  diff "$work/before-files.txt" "$work/after-files.txt" | grep '^[<>]' |
    grep -v -x -e "> ./windows/Installer" -e "> ./users/$user/AppData/Roaming/Microsoft/Installer" |
    grep -v "^> ./users/$user/Temp/" >"$work/files.diff" &&
    { echo "files left or removed:"; cat "$work/files.diff"; rc=1; }
  [ $rc -eq 0 ] || fail "the uninstall did not restore the prefix"
}

snapshot before
run_probe defaults >"$work/defaults-before.txt" || fail "probe defaults"
touch "$prefix/$dirty"

echo "== for this user: install $old, upgrade to $version, uninstall"
msiexec /i "$work/old.msi"
products
grep -q " $old " "$work/products.txt" || fail "version $old is not installed: $(cat "$work/products.txt")"
msiexec /i "$work/new.msi"
products
cat "$work/products.txt"
[ "$(wc -l <"$work/products.txt")" -eq 1 ] && grep -q " $version Tavrel 文档阅读器 / Tavrel 软件\$" "$work/products.txt" ||
  fail "the upgrade left other than one product of version $version"
check_installed HKCU "C:\\users\\$user\\AppData\\Local\\Programs\\Tavrel Reader" \
  "$prefix/drive_c/users/$user/AppData/Local/Programs/Tavrel Reader" \
  "$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavrel Reader.lnk"
msiexec /x "$work/new.msi"
check_removed

# Wine 8's HKEY_CLASSES_ROOT shows only HKLM\Software\Classes (Windows merges
# the user's classes in), so the shell finds the document types of an
# installation for all users only: the documents are opened through that one.
echo "== for all users: install, open documents through the shell, uninstall"
msiexec /i "$work/new.msi" ALLUSERS=1
installdir="C:\\Program Files\\Tavrel Reader"
# Windows puts the shortcut into the Start menu of all users; Wine 8 keeps the
# user's own Start menu for it.
lnk="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel Reader.lnk"
[ -f "$lnk" ] || lnk="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavrel Reader.lnk"
check_installed HKLM "$installdir" "$prefix/drive_c/Program Files/Tavrel Reader" "$lnk"
docs="$prefix/drive_c/users/$user/测试 文档"
windocs="C:\\users\\$user\\测试 文档"
mkdir -p "$docs"
dist_sample_pdf "$docs/示例 文档.pdf"
printf 'Tavrel Reader\r\n' >"$docs/说明 文字.txt"
# "Open with": the document type the extension lists, and the application entry.
run_probe open "$windocs\\示例 文档.pdf" TavrelReader.PDF || fail "open with the PDF document type"
run_probe open "$windocs\\说明 文字.txt" "Applications\\TavrelReader.exe" || fail "open with the application entry"
# A double click once the user chose the reader for .txt (recorded as the
# extension's class, where Wine's shell looks).
wine reg add 'HKLM\Software\Classes\.txt' /ve /d TavrelReader.Text /f >/dev/null 2>&1 || fail "reg add"
run_probe open "$windocs\\说明 文字.txt" || fail "double click on a text file"
wine reg delete 'HKLM\Software\Classes\.txt' /ve /f >/dev/null 2>&1 || fail "reg delete"
rm -rf "$docs"
# Windows knows the product was installed for all users; Wine 8 needs telling.
msiexec /x "$work/new.msi" ALLUSERS=1
check_removed

rm -f "$prefix/$dirty"
echo "installed for a user and for all users, upgraded, opened documents and uninstalled cleanly"

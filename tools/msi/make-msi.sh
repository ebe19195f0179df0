#!/usr/bin/env bash
# make-msi.sh ARCH VERSION EXE HELP OUT.msi: the Windows Installer package of
# one reader build (ARCH x86_64 or i686), from TavrelReader.wxs beside this
# script. Used by `./tavrel dist` and by the installer test.
#
# Two steps follow wixl, which cannot write these parts itself (msitools 0.101):
# - it crashes on any text outside ASCII in a table (the summary takes it), so
#   the template carries ~zh:NAME~ tokens, replaced here once the database has
#   code page 936;
# - it writes Root 4 for HKMU, a root Windows Installer does not know, so those
#   rows get -1 (HKCU per user, HKLM for all users).
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: make-msi.sh ARCH VERSION EXE HELP OUT.msi" >&2; exit 2; }
arch=$1 version=$2 exe=$3 help=$4 out=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
families=$root/src/app/source/FileFamilies.cpp

case "$arch" in
  x86_64) wixl_arch=x64 win64=yes programs=ProgramFiles64Folder ;;
  i686) wixl_arch=x86 win64=no programs=ProgramFilesFolder ;;
  *) echo "make-msi: unknown architecture $arch" >&2; exit 2 ;;
esac
for f in "$exe" "$help" "$families"; do
  [ -f "$f" ] || { echo "make-msi: missing $f" >&2; exit 1; }
done

declare -A zh=(
  [ProductName]="Tavrel 文档阅读器"
  [Manufacturer]="Tavrel 软件"
  [Downgrade]="已经安装了更新版本的 Tavrel 文档阅读器。"
  [AppDescription]="阅读 PDF、XPS、文本、图像和 Office 文档"
  [TypePDF]="PDF 文档"
  [TypeXPS]="XPS 文档"
  [TypeText]="文本文件"
  [TypeImage]="图像文件"
  [TypeOffice]="Office 文档"
)

# The document type of an extension of the open dialog's family KIND.
progid_of() {
  case "$1:$2" in
    KindPdf:xps | KindPdf:oxps) echo XPS ;;
    KindPdf:*) echo PDF ;;
    KindText:*) echo Text ;;
    KindImage:*) echo Image ;;
    KindWord:* | KindExcel:* | KindPowerPoint:* | KindProject:* | KindVisio:*) echo Office ;;
    *) return 1 ;;
  esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every extension the open dialog lists (the rows {Kind..., L"label", L"a;b"}
# of its table) is offered under "Open with", as a supported type of the
# application and as a capability of the registered application. The
# extension's own default is left alone: Windows asks the user.
count=0
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Include>'
  while IFS=' ' read -r kind list; do
    for ext in ${list//;/ }; do
      progid=TavrelReader.$(progid_of "$kind" "$ext") || { echo "make-msi: no document type for $kind" >&2; exit 1; }
      printf '<RegistryValue Root="HKMU" Key="Software\\Classes\\.%s\\OpenWithProgids" Name="%s" Type="string" Value=""/>\n' "$ext" "$progid"
      printf '<RegistryValue Root="HKMU" Key="Software\\Classes\\Applications\\TavrelReader.exe\\SupportedTypes" Name=".%s" Type="string" Value=""/>\n' "$ext"
      printf '<RegistryValue Root="HKMU" Key="Software\\TavrelReader\\Capabilities\\FileAssociations" Name=".%s" Type="string" Value="%s"/>\n' "$ext" "$progid"
      count=$((count + 1))
    done
  done < <(sed -n 's/^ *{\(Kind[A-Za-z0-9]*\), L"[^"]*", L"\([a-z0-9;]*\)"},$/\1 \2/p' "$families")
  echo '</Include>'
} >"$work/Extensions.wxi"
[ "$count" -ge 10 ] || { echo "make-msi: found only $count extensions in $families" >&2; exit 1; }

# wixl takes the files to pack by names relative to its working folder.
cp "$exe" "$work/TavrelReader.exe"
cp "$help" "$work/TvReader_Help.html"
cp "$root/res/app.ico" "$work/TavrelReader.ico"
(cd "$work" && wixl -a "$wixl_arch" -I . -o package.msi \
  -D Version="$version" -D Win64="$win64" -D ProgramFilesFolder="$programs" \
  -D ExeSource=TavrelReader.exe -D HelpSource=TvReader_Help.html -D IconSource=TavrelReader.ico \
  "$here/TavrelReader.wxs") >&2

queries=(-q "UPDATE Registry SET Root=-1 WHERE Root=4")
for name in "${!zh[@]}"; do
  for column in Property.Value Registry.Value CustomAction.Target Shortcut.Description; do
    queries+=(-q "UPDATE ${column%.*} SET ${column#*.}='${zh[$name]}' WHERE ${column#*.}='~zh:$name~'")
  done
done
printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
(cd "$work" && msibuild package.msi -i _ForceCodepage.idt "${queries[@]}")
# The summary's author is the product's manufacturer (a token as well) and its
# language the package's; the package code wixl chose stays.
package_code=$(msiinfo suminfo "$work/package.msi" | sed -n 's/^Revision number (UUID): //p')
msibuild "$work/package.msi" -s "Tavrel 文档阅读器 $version" "${zh[Manufacturer]}" "$wixl_arch;2052" "$package_code"

# Nothing of the two repairs may be left undone.
for table in Property Registry CustomAction Shortcut; do
  msiinfo export "$work/package.msi" "$table" >"$work/$table.idt"
done
msiinfo suminfo "$work/package.msi" >"$work/summary.txt"
if grep -q '~zh:' "$work"/*.idt "$work/summary.txt" || awk -F'\t' '$2 == 4' "$work/Registry.idt" | grep -q .; then
  echo "make-msi: the package still holds unreplaced texts or roots" >&2
  exit 1
fi
# The package is of the exe's architecture, and holds both files.
pe=$(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ')
machine=$(od -An -tx2 -j $((pe + 4)) -N 2 "$exe" | tr -d ' ')
msiinfo export "$work/package.msi" File >"$work/File.idt"
msiinfo export "$work/package.msi" Component >"$work/Component.idt"
want_machine=$([ "$arch" = x86_64 ] && echo 8664 || echo 014c)
[ "$machine" = "$want_machine" ] || { echo "make-msi: $exe is not an $arch program (machine $machine)" >&2; exit 1; }
grep -q "^Template: $wixl_arch;2052\$" "$work/summary.txt" &&
  grep -q $'\tTavrelReader.exe\t' "$work/File.idt" && grep -q $'\tTvReader_Help.html\t' "$work/File.idt" ||
  { echo "make-msi: the package's platform or files are wrong" >&2; exit 1; }
# Components of a 64-bit package carry msidbComponentAttributes64bit (256).
awk -F'\t' -v want="$win64" 'NR > 3 && (int($4 / 256) % 2 == 1) != (want == "yes") { bad = 1 } END { exit bad }' \
  "$work/Component.idt" || { echo "make-msi: components of the wrong bitness" >&2; exit 1; }
mv "$work/package.msi" "$out"

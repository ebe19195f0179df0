#!/usr/bin/env bash
# fontreg.sh [run|test]: writes (to stdout) a registry file for the Wine prefix,
# in UTF-16LE as regedit expects for non-ASCII names: Chinese faces are replaced
# by the installed CJK font, and the Latin UI faces link to it so Chinese
# characters never show as empty boxes. The test prefix also gets a virtual
# desktop of 1280x800.
set -eu
kind=${1:-run}
cjk="WenQuanYi Micro Hei"
cjkfile="wqy-microhei.ttc"

# REG_MULTI_SZ "file,face" as regedit's hex(7) notation.
multi_sz() {
  printf '%s,%s' "$cjkfile" "$cjk" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 |
    tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /,/g'
  printf ',00,00,00,00'
}
link=$(multi_sz)

{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in SimSun NSimSun SimHei "Microsoft YaHei" "Microsoft YaHei UI" 宋体 新宋体 黑体 微软雅黑; do
    printf '"%s"="%s"\r\n' "$face" "$cjk"
  done
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  for face in Arial Tahoma "Segoe UI" "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" \
              "Courier New" "Times New Roman" "Lucida Console" Consolas; do
    printf '"%s"=hex(7):%s\r\n' "$face" "$link"
  done
  printf '\r\n'
  if [ "$kind" = test ]; then
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1280x800"\r\n\r\n'
  fi
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; }

#!/usr/bin/env bash
# Cross-builds MuPDF and the libraries it needs for Windows with mingw-w64,
# from Debian 12's source packages, into a cache outside the work tree:
#
#   /var/cache/tavrel/mupdf-1.21.1-<arch>/{include,lib}
#
# Usage: deps/build-mupdf.sh x86_64|i686
#
# Prints the install prefix as the last line of stdout. A finished cache is
# reused at once; bump RECIPE whenever a change here alters what gets built.
# Set TAVREL_CACHE to use another cache folder.
set -euo pipefail

RECIPE=3
MUPDF_VERSION=1.21.1

usage() { echo "usage: $0 x86_64|i686" >&2; exit 2; }
[ $# -eq 1 ] || usage
ARCH=$1
case "$ARCH" in
    x86_64) MUPDF_OS=mingw64-cross; CMAKE_PROCESSOR=AMD64; DEB_ARCH=x86-64 ;;
    i686)   MUPDF_OS=mingw32-cross; CMAKE_PROCESSOR=x86;   DEB_ARCH=i686 ;;
    *) usage ;;
esac

CACHE_DIR=${TAVREL_CACHE:-/var/cache/tavrel}
PREFIX=$CACHE_DIR/mupdf-$MUPDF_VERSION-$ARCH
STAMP=$PREFIX/.recipe
STAMP_TEXT="mupdf $MUPDF_VERSION $ARCH recipe $RECIPE"

cache_is_complete() { [ "$(cat "$STAMP" 2>/dev/null)" = "$STAMP_TEXT" ]; }

if cache_is_complete; then
    echo "$PREFIX"
    exit 0
fi

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$CACHE_DIR/build-$ARCH
LOG=$WORK/build.log
STAGE=$PREFIX.tmp
STARTED=$SECONDS
STEP="start"

note() { printf '[mupdf %s %3ds] %s\n' "$ARCH" $((SECONDS - STARTED)) "$*" >&2; }
die() { echo "error: $*" >&2; exit 1; }
step() { STEP=$1; note "$1"; }

on_exit() {
    local status=$?
    if [ $status -ne 0 ] && [ -f "$LOG" ]; then
        {
            echo "error: building MuPDF for $ARCH failed during: $STEP"
            echo "---- last lines of $LOG ----"
            tail -n 40 "$LOG"
            echo "---- end of log ----"
        } >&2
    fi
}

# shellcheck source=deps/debian-source.sh
. "$HERE/debian-source.sh"

mkdir -p "$CACHE_DIR" || die "cannot create $CACHE_DIR"
# One build per architecture at a time; a second caller waits and then finds
# the cache the first one made.
exec 9>"$CACHE_DIR/mupdf-$ARCH.lock"
flock 9
if cache_is_complete; then
    echo "$PREFIX"
    exit 0
fi

rm -rf "$WORK" "$STAGE"
mkdir -p "$WORK/downloads" "$WORK/src"
: >"$LOG"
trap on_exit EXIT
note "building into $PREFIX (log: $LOG)"

TRIPLET=$ARCH-w64-mingw32
CC=$TRIPLET-gcc-posix
JOBS=$(nproc)

step "installing build tools"
ensure_packages "gcc-mingw-w64-$DEB_ARCH-posix" "binutils-mingw-w64-$DEB_ARCH" \
    make cmake nasm dpkg-dev patch xz-utils python3 \
    afdko-bin fonts-urw-base35 fonts-droid-fallback
command -v "$CC" >/dev/null || die "$CC not found after installing the compiler"

# ---- sources ----------------------------------------------------------------

step "fetching Debian source packages"
SRC=$WORK/src
DL=$WORK/downloads
V_MUPDF=$(fetch_debian_source mupdf "$DL" "$SRC/mupdf")
case "$V_MUPDF" in
    "$MUPDF_VERSION"+*) ;;
    *) die "the archive offers mupdf $V_MUPDF, this script builds $MUPDF_VERSION" ;;
esac
V_FREETYPE=$(fetch_debian_source freetype "$DL" "$SRC/freetype")
V_ZLIB=$(fetch_debian_source zlib "$DL" "$SRC/zlib")
V_JBIG2DEC=$(fetch_debian_source jbig2dec "$DL" "$SRC/jbig2dec")
V_OPENJPEG=$(fetch_debian_source openjpeg2 "$DL" "$SRC/openjpeg2")
V_JPEG=$(fetch_debian_source libjpeg-turbo "$DL" "$SRC/libjpeg-turbo")
# Only harfbuzz's headers are needed (font.c includes them); skip unpacking.
V_HARFBUZZ=$(fetch_debian_source harfbuzz "$DL")
mkdir -p "$SRC/harfbuzz-headers"
tar -xf "$(compgen -G "$DL/harfbuzz_*.orig.tar.*" | head -n1)" -C "$SRC/harfbuzz-headers" \
    --strip-components=2 --wildcards '*/src/hb*.h'
[ -f "$SRC/harfbuzz-headers/hb.h" ] || die "harfbuzz headers missing from its source"

# ---- libjpeg-turbo, with its own CMake ------------------------------------

step "building libjpeg-turbo $V_JPEG"
JPEG=$WORK/jpeg
mkdir -p "$JPEG/include" "$JPEG/lib"
cat >"$WORK/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $CMAKE_PROCESSOR)
set(CMAKE_C_COMPILER $CC)
set(CMAKE_RC_COMPILER $TRIPLET-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLET)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
# CMAKE_INSTALL_PREFIX must be set: the project's Windows default breaks configure.
cmake -S "$SRC/libjpeg-turbo" -B "$WORK/jpeg-build" \
    -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$JPEG" \
    -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" \
    -DCMAKE_ASM_NASM_COMPILER=nasm \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
    >>"$LOG" 2>&1
cmake --build "$WORK/jpeg-build" --target jpeg-static -j "$JOBS" >>"$LOG" 2>&1
cp "$WORK/jpeg-build/libjpeg.a" "$JPEG/lib/"
cp "$WORK/jpeg-build/jconfig.h" "$SRC/libjpeg-turbo/"{jpeglib.h,jmorecfg.h,jerror.h} "$JPEG/include/"

# ---- MuPDF tree: third-party sources, fonts, fixes --------------------------

step "preparing the MuPDF tree"
MUPDF=$SRC/mupdf
THIRD=$MUPDF/thirdparty
mkdir -p "$THIRD/freetype" "$THIRD/openjpeg"
mv "$SRC/freetype/include" "$SRC/freetype/src" "$THIRD/freetype/"
mv "$SRC/openjpeg2/src" "$THIRD/openjpeg/"
mv "$SRC/zlib" "$THIRD/zlib"
mv "$SRC/jbig2dec" "$THIRD/jbig2dec"

apply_patch() { # DIR PATCH
    patch -d "$1" --batch --forward -p1 <"$HERE/patches/$2" >>"$LOG" 2>&1 \
        || die "patch $2 does not apply"
}
apply_patch "$MUPDF" mupdf-feature-switches.patch
apply_patch "$MUPDF" mupdf-xml-without-html5-parser.patch
apply_patch "$MUPDF" mupdf-xps-path-repeat-advances.patch
apply_patch "$MUPDF" mupdf-xps-nesting-bounded.patch
apply_patch "$MUPDF" mupdf-xps-part-size-limit.patch
apply_patch "$MUPDF" mupdf-xps-page-list-linear.patch
apply_patch "$MUPDF" mupdf-pdf-xref-check-unlisted.patch
apply_patch "$MUPDF" mupdf-zip-entry-index.patch
apply_patch "$THIRD/jbig2dec" jbig2dec-keep-gcc-inline.patch

# OpenJPEG's configuration headers are normally generated by its CMake.
OPJ_DIR=$THIRD/openjpeg/src/lib/openjp2
opj_version() { sed -n "s/^set(OPENJPEG_VERSION_$1 \([0-9]*\))/\1/p" "$SRC/openjpeg2/CMakeLists.txt"; }
OPJ_MAJOR=$(opj_version MAJOR); OPJ_MINOR=$(opj_version MINOR); OPJ_BUILD=$(opj_version BUILD)
if [ -z "$OPJ_MAJOR" ] || [ -z "$OPJ_MINOR" ] || [ -z "$OPJ_BUILD" ]; then
    die "cannot read OpenJPEG's version"
fi
cat >"$OPJ_DIR/opj_config.h" <<EOF
#ifndef OPJ_HAVE_STDINT_H
#define OPJ_HAVE_STDINT_H 1
#endif
#define OPJ_VERSION_MAJOR $OPJ_MAJOR
#define OPJ_VERSION_MINOR $OPJ_MINOR
#define OPJ_VERSION_BUILD $OPJ_BUILD
EOF
cat >"$OPJ_DIR/opj_config_private.h" <<EOF
#ifndef OPJ_HAVE_INTTYPES_H
#define OPJ_HAVE_INTTYPES_H 1
#endif
#define OPJ_PACKAGE_VERSION "$OPJ_MAJOR.$OPJ_MINOR.$OPJ_BUILD"
EOF

# The 14 standard PDF fonts, converted to CFF from Debian's URW fonts the way
# Debian's own package does it.
step "converting the base-14 fonts"
URW_IN=/usr/share/fonts/type1/urw-base35
URW_OUT=$MUPDF/resources/fonts/urw
TX=/usr/libexec/afdko/tx
[ -x "$TX" ] || die "afdko's tx not found at $TX"
SUBSET=$(cat "$URW_OUT/subset.mes")
(
    cd "$URW_OUT"
    for face in NimbusMonoPS-{Regular,Bold,Italic,BoldItalic} \
                NimbusRoman-{Regular,Bold,Italic,BoldItalic} \
                NimbusSans-{Regular,Bold,Italic,BoldItalic}; do
        # shellcheck disable=SC2086 # the subset is a list of glyph arguments
        "$TX" -cff +S +T -b -n -g $SUBSET "$URW_IN/$face.t1" "$face.cff"
    done
    "$TX" -cff +S +T -b -n "$URW_IN/StandardSymbolsPS.t1" StandardSymbolsPS.cff
    "$TX" -cff +S +T -b -n "$URW_IN/D050000L.t1" Dingbats.cff
) >>"$LOG" 2>&1
[ "$(compgen -G "$URW_OUT/*.cff" | wc -l)" -eq 14 ] || die "base-14 font conversion failed"

# Fallback for CJK text whose font is not embedded in the document.
DROID=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
[ -f "$DROID" ] || die "$DROID not found"
cp "$DROID" "$MUPDF/resources/fonts/droid/"

# ---- MuPDF -----------------------------------------------------------------

step "building MuPDF $V_MUPDF"
MAKE_ARGS=(
    OS="$MUPDF_OS" build=release verbose=yes
    CC="$CC" LD="$CC" AR="$TRIPLET-ar"
    HAVE_OBJCOPY=no
    tofu=yes tofu_cjk_lang=yes
    USE_SYSTEM_LIBJPEG=yes SYS_LIBJPEG_CFLAGS="-I$JPEG/include" SYS_LIBJPEG_LIBS="-L$JPEG/lib -ljpeg"
    USE_SYSTEM_HARFBUZZ=yes SYS_HARFBUZZ_CFLAGS="-I$SRC/harfbuzz-headers" SYS_HARFBUZZ_LIBS=
    USE_SYSTEM_GUMBO=yes SYS_GUMBO_CFLAGS= SYS_GUMBO_LIBS=
    USE_SYSTEM_MUJS=yes SYS_MUJS_CFLAGS= SYS_MUJS_LIBS=
    USE_SYSTEM_LCMS2=yes SYS_LCMS2_CFLAGS= SYS_LCMS2_LIBS=
    prefix="$STAGE"
)
make -C "$MUPDF" -j "$JOBS" "${MAKE_ARGS[@]}" libs >>"$LOG" 2>&1
make -C "$MUPDF" "${MAKE_ARGS[@]}" install-libs >>"$LOG" 2>&1

# ---- install ---------------------------------------------------------------

step "installing"
cp "$JPEG/lib/libjpeg.a" "$STAGE/lib/"
for lib in libmupdf.a libmupdf-third.a libjpeg.a; do
    [ -s "$STAGE/lib/$lib" ] || die "$lib was not built"
done
grep -q '^#define FZ_ENABLE_ICC 0' "$STAGE/include/mupdf/fitz/config.h" \
    || die "the installed config.h lacks the feature switches"
# A static link of the usual calls proves that nothing the reader uses
# depends on a library left out of this build.
cat >"$WORK/linkcheck.c" <<'EOF'
#include <mupdf/fitz.h>
int main(int argc, char **argv)
{
	fz_context *ctx = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
	fz_document *doc;
	fz_pixmap *pix;
	fz_register_document_handlers(ctx);
	doc = fz_open_document(ctx, argc > 1 ? argv[1] : "a.pdf");
	pix = fz_new_pixmap_from_page_number(ctx, doc, 0, fz_identity, fz_device_rgb(ctx), 0);
	fz_save_pixmap_as_png(ctx, pix, "a.png");
	fz_drop_stext_page(ctx, fz_new_stext_page_from_page_number(ctx, doc, 0, NULL));
	fz_drop_outline(ctx, fz_load_outline(ctx, doc));
	fz_drop_pixmap(ctx, pix);
	fz_drop_document(ctx, doc);
	fz_drop_context(ctx);
	return 0;
}
EOF
"$CC" -static -I"$STAGE/include" "$WORK/linkcheck.c" -o "$WORK/linkcheck.exe" \
    -L"$STAGE/lib" -lmupdf -lmupdf-third -ljpeg -Wl,--gc-sections >>"$LOG" 2>&1 \
    || die "a program using the new libraries does not link"
cat >"$STAGE/BUILDINFO" <<EOF
arch=$ARCH
recipe=$RECIPE
compiler=$CC $("$CC" -dumpfullversion)
mupdf=$V_MUPDF
freetype=$V_FREETYPE
zlib=$V_ZLIB
jbig2dec=$V_JBIG2DEC
openjpeg2=$V_OPENJPEG
libjpeg-turbo=$V_JPEG
harfbuzz-headers=$V_HARFBUZZ
link=-lmupdf -lmupdf-third -ljpeg -Wl,--gc-sections
EOF
cp "$LOG" "$STAGE/build.log"
echo "$STAMP_TEXT" >"$STAGE/.recipe"

# Swap the finished tree in; the stamp is only ever seen complete.
if [ -e "$PREFIX" ]; then
    mv "$PREFIX" "$PREFIX.old.$$"
fi
mv "$STAGE" "$PREFIX"
rm -rf "$PREFIX.old.$$" "$WORK"
note "done in $((SECONDS - STARTED)) s"
echo "$PREFIX"

# Set-up shared by ./tavrel's commands: packages, the MuPDF cache, the Wine
# prefix, an X display, CUPS with a PDF printer, and the builds.
# Sourced by ./tavrel; every step is idempotent and quick once done.

export TAVREL_CACHE=${TAVREL_CACHE:-/var/cache/tavrel}
WINE64=/usr/lib/wine/wine64
PREFIX_RECIPE=4

tv_log() { printf '[tavrel] %s\n' "$*" >&2; }
tv_die() { printf '[tavrel] error: %s\n' "$*" >&2; exit 1; }

tv_wineserver() {
  local s
  for s in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    [ -x "$s" ] && { echo "$s"; return; }
  done
  echo wineserver
}

# Debian packages the build, the tests and the screenshots need.
TV_PACKAGES=(
  cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb xdotool x11-utils imagemagick fonts-wqy-microhei
  cups printer-driver-cups-pdf googletest poppler-utils locales qpdf wixl msitools
)

# tv_packages [EXTRA...]: installs what is missing of TV_PACKAGES and EXTRA.
tv_packages() {
  local missing=() p
  for p in "${TV_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || tv_die "missing packages (${missing[*]}); run as root to install them"
  tv_log "installing ${missing[*]}"
  # Debian's wine package pulls the 32-bit half as well.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -q >/dev/null || tv_die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=900 "${missing[@]}" \
    >"$TAVREL_CACHE/apt.log" 2>&1 || { tail -20 "$TAVREL_CACHE/apt.log"; tv_die "apt-get install failed"; }
}

# Wine takes its locale from the Unix one: the reader runs as on a Simplified
# Chinese Windows (code page 936, Chinese system dialogs), which needs the
# zh_CN.UTF-8 locale to exist.
tv_locale() {
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' && return 0
  [ "$(id -u)" -eq 0 ] || { tv_log "the zh_CN.UTF-8 locale is missing (needs root)"; return 0; }
  sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null 2>&1 || tv_log "locale-gen failed"
}

# Prints the MuPDF prefix of one architecture, building it the first time.
tv_mupdf() {
  local arch=$1 out
  out=$(bash "$TAVREL_ROOT/deps/build-mupdf.sh" "$arch" | tail -n 1) || tv_die "MuPDF build for $arch failed"
  [ -f "$out/lib/libmupdf.a" ] || tv_die "MuPDF build for $arch gave no library ($out)"
  echo "$out"
}

# The X display: the caller's when it has one and `private` is not asked for,
# otherwise an Xvfb of our own that ends with this script.
tv_display() {
  local want=${1:-shared}
  if [ "$want" = shared ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  TV_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  tv_die "Xvfb did not start on $DISPLAY"
}

tv_wine() {
  LANG=zh_CN.UTF-8 WINEPREFIX=$TAVREL_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE64" "$@"
}

# The 64-bit prefix, with Chinese faces mapped to a CJK font and font links so
# that Latin UI faces fall back to it for Chinese characters. Two of them:
#   run   for ./tavrel run, windows on the user's display as usual;
#   test  for tests and screenshots: one Wine virtual desktop of 1280x800, which
#         draws the windows' frames itself and spares every hidden top-level
#         window a wait for a window manager that Xvfb does not have.
tv_prefix() {
  local kind=${1:-test}
  tv_locale
  # TAVREL_PREFIX_TAG gives a work tree a prefix (and wineserver) of its own,
  # so that two trees can run their tests at the same time.
  export TAVREL_WINEPREFIX=$TAVREL_CACHE/wine64-$kind${TAVREL_PREFIX_TAG:+-$TAVREL_PREFIX_TAG}
  local stamp="$TAVREL_WINEPREFIX/.tavrel-prefix-$PREFIX_RECIPE"
  [ -f "$stamp" ] && return 0
  tv_log "preparing the Wine prefix $TAVREL_WINEPREFIX"
  mkdir -p "$TAVREL_WINEPREFIX"
  tv_wine wineboot --init >/dev/null 2>&1
  WINEPREFIX=$TAVREL_WINEPREFIX "$(tv_wineserver)" -w
  local reg="$TAVREL_CACHE/fonts.reg"
  bash "$TAVREL_ROOT/tools/fontreg.sh" "$kind" >"$reg" || tv_die "cannot write the registry file"
  tv_wine regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1
  WINEPREFIX=$TAVREL_WINEPREFIX "$(tv_wineserver)" -w
  touch "$stamp"
}

winepath_of() { echo "Z:${1//\//\\}"; }

# Keeps one wineserver and the Wine desktop alive for a run of many short Wine
# processes. They start here with no inherited output: a Wine service started
# by a test would hold ctest's output pipe open, and ctest would wait for it.
tv_wine_warm() {
  WINEPREFIX=$TAVREL_WINEPREFIX "$(tv_wineserver)" -p >/dev/null 2>&1 || true
  tv_wine explorer /desktop=Default,1280x800 </dev/null >/dev/null 2>&1 &
  tv_wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

tv_wine_stop() {
  WINEPREFIX=$TAVREL_WINEPREFIX "$(tv_wineserver)" -k >/dev/null 2>&1 || true
}

# CUPS with the cups-pdf queue "PDF" as the default printer, for the print tests.
tv_cups() {
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    [ "$(id -u)" -eq 0 ] || { tv_log "CUPS is not running (needs root to start); print tests will see no printer"; return 0; }
    /usr/sbin/cupsd >/dev/null 2>&1 || true
    local i
    for i in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || true
  fi
  lpadmin -d PDF >/dev/null 2>&1 || true
}

# Configures (first time) and builds a target of one architecture; prints the build folder.
# TAVREL_JOBS caps the parallel compile jobs (default: one per core), for several
# work trees building at once.
tv_build() {
  local arch=$1 tests=$2 target=${3:-all} mupdf dir
  mupdf=$(tv_mupdf "$arch")
  dir="$TAVREL_ROOT/build/$arch"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.tavrel-mupdf" 2>/dev/null)" != "$mupdf" ]; then
    cmake -S "$TAVREL_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TAVREL_ROOT/cmake/toolchain-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAVREL_MUPDF_PREFIX="$mupdf" -DTAVREL_TESTS="$tests" -DTAVREL_CACHE_DIR="$TAVREL_CACHE" >"$TAVREL_ROOT/build/configure-$arch.log" 2>&1 \
      || { tail -30 "$TAVREL_ROOT/build/configure-$arch.log" >&2; tv_die "configure for $arch failed"; }
    echo "$mupdf" >"$dir/.tavrel-mupdf"
  fi
  cmake --build "$dir" --target "$target" -j "${TAVREL_JOBS:-$(nproc)}" >&2 || tv_die "build for $arch failed"
  echo "$dir"
}

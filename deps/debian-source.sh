# shellcheck shell=bash
# Helpers for installing build tools and fetching Debian source packages.
# Sourced by build-mupdf.sh; expects LOG (the build log) and the functions
# note and die to be defined by the caller.

APT_INSTALL=(apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=900)

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

have_apt_lists() { # KIND: Packages or Sources
    compgen -G "/var/lib/apt/lists/*_$1*" >/dev/null
}

have_deb_src_entry() {
    grep -rqsE '^[[:space:]]*(Types:.*[[:space:]]deb-src([[:space:]]|$)|deb-src[[:space:]])' \
        /etc/apt/sources.list /etc/apt/sources.list.d/
}

# Adds source entries mirroring the binary ones, so no host name is ever
# written by us: whatever archive the machine uses serves the sources too.
add_deb_src_entry() {
    local deb822=/etc/apt/sources.list.d/debian.sources
    if [ -f "$deb822" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$deb822" > /etc/apt/sources.list.d/debian-src.sources
    elif grep -qsE '^deb[[:space:]]' /etc/apt/sources.list; then
        sed -n 's/^deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list > /etc/apt/sources.list.d/debian-src.list
    else
        die "no Debian package source found to derive a deb-src entry from"
    fi
}

# Installs the packages that are missing; runs apt-get update only when the
# package lists are missing, lack the source index, or do not know a package.
ensure_packages() {
    local missing=() pkg need_update=no
    for pkg in "$@"; do
        package_installed "$pkg" || missing+=("$pkg")
    done
    if ! have_deb_src_entry; then
        [ "$(id -u)" = 0 ] || die "no deb-src entry in the apt sources; run as root to add one"
        note "adding a deb-src entry for the configured Debian archive"
        add_deb_src_entry
        need_update=yes
    fi
    have_apt_lists Sources || need_update=yes
    if [ ${#missing[@]} -gt 0 ]; then
        [ "$(id -u)" = 0 ] || die "missing packages (run as root to install them): ${missing[*]}"
        have_apt_lists Packages || need_update=yes
        for pkg in "${missing[@]}"; do
            apt-cache policy "$pkg" 2>/dev/null | grep -q 'Candidate: [^(]' || need_update=yes
        done
    fi
    if [ "$need_update" = yes ]; then
        note "apt-get update"
        apt-get update -o DPkg::Lock::Timeout=900 >>"$LOG" 2>&1 || die "apt-get update failed"
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        note "installing ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive "${APT_INSTALL[@]}" "${missing[@]}" >>"$LOG" 2>&1 \
            || die "apt-get install failed: ${missing[*]}"
    fi
}

# Prints the versions of a source package that the archive lists, newest first.
source_versions() {
    local pkg=$1 v sorted=() i
    while read -r v; do
        i=${#sorted[@]}
        sorted+=("$v")
        while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i-1]}" lt "$v"; do
            sorted[i]=${sorted[i-1]}
            i=$((i - 1))
        done
        sorted[i]=$v
    done < <(apt-cache showsrc "$pkg" 2>/dev/null | sed -n "s/^Version: //p" | sort -u)
    [ ${#sorted[@]} -gt 0 ] && printf '%s\n' "${sorted[@]}"
}

# Applies the patches that a newer Debian revision added, when only its
# debian.tar.xz could be downloaded (the archive sometimes lacks the rest of
# a security upload).
apply_newer_debian_patches() { # PKG NEWER_VERSION DOWNLOAD_DIR SOURCE_DIR
    local pkg=$1 newer=$2 downloads=$3 dir=$4
    local tarball="$downloads/${pkg}_${newer#*:}.debian.tar.xz"
    local tmp line name level
    [ -f "$tarball" ] || { note "  ($pkg $newer: its patches could not be downloaded either)"; return 0; }
    tmp=$(mktemp -d)
    tar -xJf "$tarball" -C "$tmp"
    [ -f "$tmp/debian/patches/series" ] || { rm -rf "$tmp"; return 0; }
    while read -r line; do
        line=${line%%#*}
        read -r name level <<<"$line"
        [ -n "$name" ] || continue
        grep -qsxF "$name" <(sed 's/[[:space:]].*//' "$dir/debian/patches/series") && continue
        note "  applying $name from $pkg $newer"
        patch -d "$dir" --batch --forward "${level:--p1}" <"$tmp/debian/patches/$name" >>"$LOG" 2>&1 \
            || die "patch $name of $pkg $newer does not apply to the older source"
    done <"$tmp/debian/patches/series"
    rm -rf "$tmp"
}

# Downloads a source package into DOWNLOAD_DIR, falling back to older
# versions when the newest cannot be downloaded. With a SOURCE_DIR, unpacks it
# there with the Debian patches applied. Prints the version it used.
fetch_debian_source() { # PKG DOWNLOAD_DIR [SOURCE_DIR]
    local pkg=$1 downloads=$2 dir=${3:-} versions ver newest
    versions=$(source_versions "$pkg") || die "the archive lists no source package $pkg"
    newest=${versions%%$'\n'*}
    for ver in $versions; do
        if (cd "$downloads" && apt-get source --download-only "$pkg=$ver") >>"$LOG" 2>&1; then
            if [ -n "$dir" ]; then
                dpkg-source -x "$downloads/${pkg}_${ver#*:}.dsc" "$dir" >>"$LOG" 2>&1 \
                    || die "cannot unpack $pkg $ver"
                [ "$ver" = "$newest" ] || apply_newer_debian_patches "$pkg" "$newest" "$downloads" "$dir"
            fi
            echo "$ver"
            return 0
        fi
        note "  $pkg $ver cannot be downloaded; trying an older version"
    done
    die "no version of source package $pkg could be downloaded"
}

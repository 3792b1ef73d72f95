# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts in this folder: installs the Debian packages that
# are missing, as root or through sudo.

ensure_debian_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building everything takes; running the tests takes
# ROMWIRE_TEST_PACKAGES too. The window tests queue input the way the window
# system does, through Qt's platform API (private-dev); the checksums take
# zlib's CRC32.
ROMWIRE_BUILD_PACKAGES=(
    cmake make g++ pkg-config
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-base-private-dev libcli11-dev zlib1g-dev
)

# What the tests take beyond that: a virtual X server to type on with XTEST,
# the font the window is measured in, the validators of the desktop entry,
# the metainfo and the manual pages, Qt's SVG module to check the icon
# pictures against their SVG, xxd, which the README's examples use, and
# srecord, whose srec_cat reads and writes the load files that romwire-cli's
# are checked against.
ROMWIRE_TEST_PACKAGES=(
    xvfb xauth libx11-dev libxtst-dev fonts-dejavu-core
    desktop-file-utils appstream groff-base qt6-svg-dev xxd srecord
)

# What making the Debian package takes beyond the build (cpack works out its
# dependencies with dpkg-shlibdeps, which needs file), and lintian, which
# the tests hold the package to.
ROMWIRE_PACKAGING_PACKAGES=(
    dpkg-dev file lintian
)

# What the Windows build of all but the window takes, and running its tests:
# MinGW-w64's compilers with POSIX threads (for std::thread), GoogleTest's
# sources to build with them, zlib built for Windows, and Wine.
ROMWIRE_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools googletest libz-mingw-w64-dev wine64
)

# What making the window's screenshot takes beyond the build: a virtual X
# server and the font the picture shows.
ROMWIRE_SCREENSHOT_PACKAGES=(
    xvfb xauth fonts-dejavu-core
)

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing.
# Usage: scripts/install-deps.sh [GROUP...]
#   package: also the tools that build the Debian package and check it
#   windows: also the mingw-w64 cross compiler, Wine and its fonts, and NSIS, for
#            scripts/build-windows.sh, scripts/run-windows-tests.sh and the installer
#   fuzz: also clang and its libFuzzer, for scripts/run-fuzzers.sh
#   screenshot: also a window manager for scripts/screenshot.sh, so that title bars show, and
#               the X tools with which scripts/measure-large-text.sh reads the frames
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev
    libusb-1.0-0-dev
    libumockdev-dev umockdev
    scdoc
    fonts-dejavu-core
    xvfb xauth
    imagemagick xdotool
)
for group in "$@"; do
    case "$group" in
    package)
        packages+=(dpkg-dev file lintian appstream desktop-file-utils man-db bash-completion)
        ;;
    windows)
        packages+=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools xz-utils wine wine64 fonts-wine nsis)
        ;;
    fuzz)
        packages+=(clang libclang-rt-14-dev)
        ;;
    screenshot)
        packages+=(openbox x11-utils)
        ;;
    *)
        echo "usage: $0 [package] [windows] [fuzz] [screenshot]" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

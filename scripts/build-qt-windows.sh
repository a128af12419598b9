#!/usr/bin/env bash
# Builds Qt 6.4.2 (Core, Gui, Widgets, Test, the Windows platform plugin and
# styles) for x86_64-w64-mingw32 from Debian's own qt6-base source, the same
# version as Debian's qt6-base-dev, whose moc, rcc and uic the cross build
# uses. The fallback of scripts/build-windows.sh where the prebuilt kit of
# ../shared/toolchains/ is missing. The build takes about 30 minutes on 2
# cores (the figure of the kit's own build), plus the source's download.
# Usage: scripts/build-qt-windows.sh <install folder>
# Needs a deb-src line for bookworm main; adds one (as root or with sudo) when
# apt knows no source package.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <install folder>" >&2; exit 2; }
cd "$(dirname "$0")/.."
prefix=$(realpath -m "$1")
version=6.4.2+dfsg-10
work=$PWD/build/qt-windows-source

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! apt-cache showsrc "qt6-base=$version" 2>/dev/null | grep -q '^Package: qt6-base'; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        "${sudo[@]}" tee /etc/apt/sources.list.d/nerio-qt-source.sources >/dev/null
    "${sudo[@]}" apt-get update -q
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -q --no-install-recommends dpkg-dev g++-mingw-w64-x86-64-posix \
    qt6-base-dev qt6-base-dev-tools cmake ninja-build

rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source --only-source "qt6-base=$version"   # qt6-base-6.4.2+dfsg/, Debian's patches applied
cat > qt-mingw-toolchain.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
# Debian's source leaves out the tablet header (src/3rdparty/wintab), which
# the Windows platform plugin includes unless tablet events are off.
cmake -G Ninja -S qt6-base-6.4.2+dfsg -B build-mingw \
    -DCMAKE_TOOLCHAIN_FILE="$work/qt-mingw-toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF
ninja -C build-mingw -j 2
ninja -C build-mingw install
echo "Qt for mingw-w64 is in $prefix"

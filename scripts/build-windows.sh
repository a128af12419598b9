#!/usr/bin/env bash
# Cross-builds the programs and the tests for 64-bit Windows with mingw-w64
# (preset windows-cross) against a Qt kit for mingw-w64. The kit is, in this
# order: the folder NERIO_QT_WINDOWS names; the archive of
# ../shared/toolchains/, unpacked once into build/; a kit built from Debian's
# Qt source by scripts/build-qt-windows.sh (about 30 minutes on 2 cores).
# Usage: scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows

kit=qt-6.4.2-mingw-w64-x86_64
archive=../shared/toolchains/$kit.tar.xz
archive_sha256=6555f26e5cb3a345d4c70671ef49adfee2ccda3fababf52f08bc854fd532706f
if [ -z "${NERIO_QT_WINDOWS:-}" ]; then
    NERIO_QT_WINDOWS=$PWD/build/$kit
    if [ ! -f "$NERIO_QT_WINDOWS/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        mkdir -p build
        if [ -f "$archive" ]; then
            echo "$archive_sha256  $archive" | sha256sum --check --quiet
            echo "Unpacking $archive into build/"
            rm -rf "$NERIO_QT_WINDOWS"
            tar -C build -xJf "$archive"
        else
            echo "No $archive: building Qt for mingw-w64 from Debian's source"
            bash scripts/build-qt-windows.sh "$NERIO_QT_WINDOWS"
        fi
    fi
fi
export NERIO_QT_WINDOWS

cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross

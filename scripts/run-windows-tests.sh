#!/usr/bin/env bash
# Cross-builds the programs and tests for Windows (scripts/build-windows.sh)
# and runs under Wine the suites that need no Linux: the Windows backend
# against the stub bridge library, and the Qt suites that tests/CMakeLists.txt
# builds for Windows, on Qt's offscreen platform. Exits 0 only when every
# test passed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh

build=build/windows-cross
qt=${NERIO_QT_WINDOWS:-$PWD/build/qt-6.4.2-mingw-w64-x86_64}
# A Wine prefix of its own in the build folder, quiet, with no offer to
# install Mono or Gecko, which would wait for an answer that never comes, and
# no menu entries on the Linux desktop.
export WINEPREFIX="$PWD/$build/wine" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The test programs find Qt's and mingw's DLLs where the build took them from.
export WINEPATH="Z:$qt/bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"
unset DISPLAY WAYLAND_DISPLAY
# Ends this prefix's Wine server, and with it anything still running there.
trap 'wineserver -k 2>/dev/null || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX (the first run in a build folder takes a while)"
    if ! problem=$(timeout 300 wine wineboot --init 2>&1 && timeout 120 wineserver --wait 2>&1); then
        rm -rf "$WINEPREFIX"
        echo "Wine cannot run here, so the Windows tests did not run (the cross build did):" >&2
        echo "$problem" >&2
        exit 1
    fi
fi
timeout 300 wine "$build/tests/windows/tst_dllbridge.exe" | tr -d '\r'
ctest --test-dir "$build" --output-on-failure --timeout 120 --exclude-regex '^tst_dllbridge$'

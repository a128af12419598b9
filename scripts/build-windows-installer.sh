#!/usr/bin/env bash
# Builds the Windows installer, build/windows-installer/nerio-config-<version>-win64.exe,
# with CPack's NSIS generator from the cross build of scripts/build-windows.sh,
# and lists the files it installs.
# Usage: scripts/build-windows-installer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh

build=build/windows-cross
rm -rf build/windows-installer "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >/dev/null
mkdir -p build/windows-installer
mv "$build"/cpack/*.exe build/windows-installer/
installer=$(ls build/windows-installer/*.exe)
echo "$installer: $(stat -c %s "$installer") bytes"
echo "Installs into Program Files\\Nerio Configuration:"
(cd "$build"/cpack/_CPack_Packages/*/NSIS/*/ && find . -type f -printf '%P  %s bytes\n' | sort)

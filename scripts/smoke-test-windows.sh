#!/usr/bin/env bash
# Builds the Windows installer (scripts/build-windows-installer.sh) and tries
# it under Wine in a fresh Wine prefix: a silent install, the DLL check, the
# installed nerio-cli on simulated units and through the bridge backend on the
# test's stub library, the installed demo's window and the installed tool's
# message box without the vendor's library under Xvfb (screenshots in
# build/windows-smoke/), and a silent uninstall that leaves nothing behind.
# Every Wine call has a time limit. Exits 0 only when every step passed.
# Usage: scripts/smoke-test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--inside-xvfb" ]; then
    # The installed demo until its window shows; then the installed tool,
    # without the vendor's library, until its message box says so, and after
    # OK its window. A screenshot of each into the folder given.
    folder=$2
    shots=$3
    title='^Nerio Configuration 1\.0\.1\.0$'
    # Waits up to 120 s for a shown window whose title matches, and prints its id.
    wait_for_window() {
        for _ in $(seq 600); do
            xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
            sleep 0.2
        done
        echo "FAILED: no window titled $1 showed up within 120 s" >&2
        return 1
    }
    describe() {
        echo "$1: \"$(xdotool getwindowname "$2")\", $(xdotool getwindowgeometry "$2" | sed -n 's/.*Geometry: //p')"
    }
    shoot() {
        sleep 2
        import -frame -window "$1" "$shots/$2"
        echo "Screenshot: $shots/$2"
    }
    openbox &
    timeout 120 wine "$folder\\nerio-config-demo.exe" & disown
    window=$(wait_for_window "$title")
    describe "nerio-config-demo, its window" "$window"
    shoot "$window" window-wine.png
    wineserver -k
    wineserver -w

    timeout 120 wine "$folder\\nerio-config.exe" & disown
    box=$(wait_for_window '^nerio-config$')
    describe "nerio-config, its message box" "$box"
    shoot "$box" no-library-wine.png
    xdotool windowactivate --sync "$box" key Return
    window=$(wait_for_window "$title")
    describe "nerio-config, then its window" "$window"
    wineserver -k
    exit 0
fi

bash scripts/install-deps.sh windows screenshot
bash scripts/build-windows-installer.sh >/dev/null
installer=$(ls build/windows-installer/nerio-config-*-win64.exe)
version=$(basename "$installer" | sed 's/^nerio-config-\(.*\)-win64\.exe$/\1/')

out=build/windows-smoke
rm -rf "$out"
mkdir -p "$out"
export WINEPREFIX="$PWD/$out/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko offer, which waits for an answer; no menu entries on the Linux desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A console first, as CI has no display; the window comes later under Xvfb.
unset DISPLAY WAYLAND_DISPLAY
trap 'timeout 30 wineserver -k 2>/dev/null || true' EXIT

step() { printf '\n== %s\n' "$*"; }
# Runs a Windows program under Wine for at most 120 s and prints its output,
# kept for expect without Windows' line ends.
win() {
    local status=0
    timeout 120 wine "$@" > "$out/output" 2>&1 || status=$?
    sed -i 's/\r$//' "$out/output"
    cat "$out/output"
    [ $status -eq 0 ] || echo "FAILED: exit status $status" >&2
    return $status
}
# Waits until every program in the prefix has ended.
settle() { timeout 120 wineserver --wait; }
expect() {
    grep -q -- "$1" "$out/output" || { echo "FAILED: expected \"$1\"" >&2; exit 1; }
}

step "A fresh Wine prefix"
timeout 300 wine wineboot --init >/dev/null 2>&1
settle
wine --version
# Windows' dialog font is a name that Wine maps to a Tahoma that Qt does not
# find, so Qt would fall back to a serif font. The Linux screenshots' DejaVu
# Sans stands in for it.
for face in 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
    timeout 120 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$face" /d 'DejaVu Sans' /f >/dev/null
done

folder="$WINEPREFIX/drive_c/Program Files/Nerio Configuration"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Nerio Configuration"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nerio Configuration'
cli='C:\Program Files\Nerio Configuration\nerio-cli.exe'

step "Silent install: $installer /S"
win "$installer" /S
settle
(cd "$folder" && find . -type f -printf '%P\n' | sort) > "$out/installed-files"
sed 's/^/  /' "$out/installed-files"
for file in nerio-config.exe nerio-config-demo.exe nerio-cli.exe Uninstall.exe; do
    grep -qx "$file" "$out/installed-files" || { echo "FAILED: $file was not installed" >&2; exit 1; }
done
if grep -qix 'SiUSBXp.dll' "$out/installed-files"; then
    echo "FAILED: the vendor's SiUSBXp.dll was installed" >&2
    exit 1
fi
echo "Start menu:"
(cd "$menu" && ls -1 | sed 's/^/  /')
for link in "Nerio Configuration.lnk" "Nerio Configuration Demo.lnk" "Uninstall.lnk"; do
    [ -f "$menu/$link" ] || { echo "FAILED: no Start-menu shortcut $link" >&2; exit 1; }
done
echo "Installed programs:"
win reg query "$uninstall_key"
expect "DisplayName.*Nerio Configuration"
expect "DisplayVersion.*$version"
expect "Publisher.*The Nerio Configuration authors"
expect 'DisplayIcon.*nerio-config\.exe'
expect 'UninstallString.*Uninstall\.exe'

step "The installed programs' kind and resources"
# windres writes a program's resources out as a resource script.
for program in nerio-config nerio-config-demo nerio-cli; do
    x86_64-w64-mingw32-windres -J coff -i "$folder/$program.exe" -O rc > "$out/output"
    # The icon's images: 16 and 32 pixels in 16 colours, 48 and 256 in true colour.
    expect '"\\020\\020\\020\\000", 1, 4,'
    expect '"\\040\\040\\020\\000", 1, 4,'
    expect '"\\060\\060\\000\\000", 1, 32,'
    expect '"\\000\\000\\000\\000", 1, 32,'
    expect 'FILEVERSION 1, 0, 1, 0'
    expect 'VALUE "ProductName", "Nerio Configuration"'
    expect 'VALUE "ProductVersion", "'"$version"'"'
    expect 'VALUE "LegalCopyright", "Copyright (c) '
    expect 'requestedExecutionLevel level=""asInvoker"" uiAccess=""false""'
    subsystem=$(x86_64-w64-mingw32-objdump -p "$folder/$program.exe" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p')
    want="Windows GUI"
    [ "$program" != nerio-cli ] || want="Windows CUI"
    [ "$subsystem" = "$want" ] || { echo "FAILED: $program.exe is a $subsystem program, not $want" >&2; exit 1; }
    echo "$program.exe: $subsystem; icon of 16 and 32 pixels in 16 colours, 48 and 256; version $version; asInvoker"
done

step "Every imported DLL is installed or Windows' own"
cmake -DFOLDER="$folder" -Dobjdump=x86_64-w64-mingw32-objdump -P packaging/windows/checkdlls.cmake 2>&1

step "nerio-cli --version"
win "$cli" --version
expect "^nerio-cli $version\$"
step "nerio-cli --simulate list"
win "$cli" --simulate list
expect "Demo Bodypack"
step "nerio-cli --simulate read --device 0"
win "$cli" --simulate read --device 0
expect "^Kind: *bodypack"

# The test's stub in place of the vendor's library: the installed program
# loads it by name and calls its functions by ordinal.
step "nerio-cli list and read --device 0, with the stub SiUSBXp.dll beside it"
cp build/windows-cross/tests/windows/SiUSBXp.dll "$folder/"
export NERIO_STUB_UNITS=aircraft,bodypack
win "$cli" list
expect "^0 *aircraft pack"
expect "^1 *bodypack"
win "$cli" read --device 0
expect "^Kind: *aircraft pack"
unset NERIO_STUB_UNITS
rm "$folder/SiUSBXp.dll"

# Wine's desktop process keeps the display it started with: end it first.
step "nerio-config-demo and nerio-config under Xvfb until their windows show"
timeout 30 wineserver -k || true
settle
timeout 300 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    bash "$0" --inside-xvfb 'C:\Program Files\Nerio Configuration' "$PWD/$out"
settle

step "Silent uninstall"
win 'C:\Program Files\Nerio Configuration\Uninstall.exe' /S
settle
left=$(cd "$folder" 2>/dev/null && xargs -r -d '\n' ls -d 2>/dev/null < "$PWD/$out/installed-files" || true)
if [ -n "$left" ]; then
    echo "FAILED: left after uninstalling:" >&2
    echo "$left" >&2
    exit 1
fi
[ ! -e "$folder" ] || { echo "FAILED: $folder is still there" >&2; exit 1; }
[ ! -e "$menu" ] || { echo "FAILED: the Start-menu folder is still there" >&2; exit 1; }
if timeout 120 wine reg query "$uninstall_key" >/dev/null 2>&1; then
    echo "FAILED: still in the list of installed programs" >&2
    exit 1
fi
echo "None of the $(wc -l < "$out/installed-files") installed files is left; no shortcut, no entry in the installed programs."

step "Passed"

#!/usr/bin/env bash
# Measures where nerio-config-demo's window and its Save dialog open at large
# text (QT_FONT_DPI=192) on a 1280 x 800 screen, under Xvfb with the Openbox
# window manager: each one's frame (title bar included) as x, y, width and
# height, whether its title bar with the close button is on the screen, and
# whether all of it is.
# Usage: scripts/measure-large-text.sh [build folder]   (default: build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--inside-xvfb" ]; then
    demo="$2/src/window/nerio-config-demo"
    source scripts/xwindows.sh
    # The frame around the client area, from the window manager's extents.
    report() {
        local x y w h l r t b
        x=$(xwininfo -id "$2" | awk '/Absolute upper-left X/ {print $4}')
        y=$(xwininfo -id "$2" | awk '/Absolute upper-left Y/ {print $4}')
        w=$(xwininfo -id "$2" | awk '/Width:/ {print $2}')
        h=$(xwininfo -id "$2" | awk '/Height:/ {print $2}')
        read -r l r t b < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
        local title=yes whole=yes
        if [ "$fx" -lt 0 ] || [ "$fy" -lt 0 ] || [ $((fx + fw)) -gt 1280 ]; then title=no; fi
        if [ "$title" = no ] || [ $((fy + fh)) -gt 800 ]; then whole=no; fi
        echo "$1: frame at $fx, $fy, $fw x $fh; title bar on the screen: $title; all of it: $whole"
    }
    openbox &
    openbox_pid=$!
    sleep 1
    QT_FONT_DPI=192 "$demo" &
    demo_pid=$!
    trap 'kill $demo_pid $openbox_pid 2>/dev/null || true' EXIT
    window=$(wait_for_window '^Nerio Configuration')
    sleep 1
    report window "$window"
    xdotool windowactivate --sync "$window" key F3
    sleep 1
    dialog=$(xdotool search --onlyvisible --name '^Save As$' | head -n 1)
    report "Save dialog" "$dialog"
    exit 0
fi

build="$(realpath "${1:-build/default}")"
bash scripts/install-deps.sh screenshot
LANG=C.UTF-8 LC_ALL=C.UTF-8 xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1280x800x24" \
    bash "$0" --inside-xvfb "$build" 2>&1 | grep -v -e '^Openbox-Message' -e '^QStandardPaths'

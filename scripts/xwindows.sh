# Sourced by the scripts that drive the window under Xvfb.

# wait_for_window TITLE [SECONDS]: waits up to SECONDS (20) for a shown window
# whose title matches, and prints its id.
wait_for_window() {
    local tenths=$((${2:-20} * 10))
    for _ in $(seq "$tenths"); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.1
    done
    echo "FAILED: no window titled $1 showed up within ${2:-20} s" >&2
    return 1
}

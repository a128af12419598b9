# Sourced by the scripts that drive the window under Xvfb.

# Waits up to 20 s for a shown window whose title matches, and prints its id.
wait_for_window() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.1
    done
    echo "No window titled $1 showed up" >&2
    return 1
}

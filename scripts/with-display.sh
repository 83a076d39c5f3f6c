#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private X server (Xvfb) that has a window manager
# (openbox): JUCE windows need one, a bare X server rejects their window properties.
# Both are stopped when the command ends; its exit status is returned.
#   scripts/with-display.sh <command> [args...]
set -euo pipefail

tmp="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# A free display number well above the low ones that desktops and other tools take, picked at random
# so that runs side by side rarely meet; when another server has it already, Xvfb exits and we pick again.
for _ in $(seq 20); do
    number=$((200 + RANDOM % 800))
    rm -f "$tmp/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$tmp/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$tmp/display" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
if [ -z "$xvfb_pid" ]; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
    xdotool get_desktop >/dev/null 2>&1 && break
    sleep 0.05
done
if ! xdotool get_desktop >/dev/null 2>&1; then
    echo "openbox did not start:" >&2
    cat "$tmp/openbox.log" >&2
    exit 1
fi

"$@"

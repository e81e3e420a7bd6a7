#!/usr/bin/env bash
# A broken definition file stops the window before it opens, with the reason and the exit status of a
# headless run over the same data.
#   bad-data-stops.sh GLOBERUSH DATA_DIR
set -euo pipefail
app="$1"; data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
printf '{\n' > "$work/data/core.json"
export XDG_DATA_HOME="$work/home"
run() {
    set +e
    # No display: a window that tried to open would fail another way.
    env -u DISPLAY -u WAYLAND_DISPLAY "$app" --data-dir "$work/data" "$@" 2> "$work/err" > /dev/null
    status=$?
    set -e
}
run --screenshot "$work/shot.png" --frames 2
window_status=$status; window_err="$(cat "$work/err")"
run --headless --autoplay --matches 1 --save-dir "$work/save"
headless_status=$status; headless_err="$(cat "$work/err")"
reason="$work/data/core.json: expected JSON: syntax error at line 2, column 1"
fail=0
[ "$window_status" = 2 ] || { echo "window: exit status $window_status, expected 2"; fail=1; }
[ "$headless_status" = 2 ] || { echo "headless: exit status $headless_status, expected 2"; fail=1; }
[ "$window_err" = "[error] Cannot start: $reason" ] || { echo "window said: $window_err"; fail=1; }
[ "$headless_err" = "[error] Headless run: $reason" ] || { echo "headless said: $headless_err"; fail=1; }
[ ! -e "$work/shot.png" ] || { echo "the window drew a frame"; fail=1; }
[ "$fail" = 0 ] && echo "bad data stops both before the first frame"
exit "$fail"

#!/usr/bin/env bash
# Drives the real window under Xvfb with xdotool: Enter starts a match, then the left mouse button drags to
# the right and holds. The globe must turn (its yaw grows) and the player's marker must walk east (its
# longitude grows) while the latitude stays; Esc then leaves with status 0 and the save written.
#   run-drag.sh GLOBERUSH
set -euo pipefail
app="$1"
command -v xdotool >/dev/null || { echo "xdotool is missing (tools/install-deps.sh installs it)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$XDG_DATA_HOME"

cat > "$work/inside.sh" <<'INSIDE'
set -euo pipefail
app="$1"; log="$2"
"$app" --trace-player >> "$log" 2>&1 &
pid=$!
window="$(xdotool search --sync --name 'Globe Rush' | head -1)"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
xdotool key Return
sleep 1.5
echo "--- before the drag" >> "$log"
xdotool mousemove --window "$window" 270 480 mousedown 1
for x in $(seq 275 5 400); do xdotool mousemove --window "$window" "$x" 480; sleep 0.02; done
sleep 0.3
xdotool mouseup 1
sleep 0.5
echo "--- after the drag" >> "$log"
xdotool key Escape
status=0
wait "$pid" || status=$?
echo "--- exit status $status" >> "$log"
INSIDE

xvfb-run -a -s "-screen 0 1080x1920x24" bash "$work/inside.sh" "$app" "$work/log"
cat "$work/log"
grep -q -- "--- exit status 0" "$work/log" || { echo "the window did not leave cleanly on Esc"; exit 1; }
test -s "$XDG_DATA_HOME/globerush/SavedData.json" || { echo "the window saved no record"; exit 1; }

# The last trace line before and after the drag.
before="$(sed -n '/^--- before the drag/q;/^player:/p' "$work/log" | tail -1)"
after="$(sed -n '/^--- after the drag/q;/^player:/p' "$work/log" | tail -1)"
[ -n "$before" ] && [ -n "$after" ] || { echo "no player trace around the drag"; exit 1; }
echo "before: $before"
echo "after:  $after"
field() { echo "$1" | awk -v name="$2" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }'; }
awk -v lat0="$(field "$before" lat)" -v lat1="$(field "$after" lat)" \
    -v lon0="$(field "$before" lon)" -v lon1="$(field "$after" lon)" \
    -v yaw0="$(field "$before" yaw)" -v yaw1="$(field "$after" yaw)" 'BEGIN {
  dlon = lon1 - lon0; if (dlon < -180) dlon += 360; if (dlon > 180) dlon -= 360
  dyaw = yaw1 - yaw0
  printf "marker moved %.2f degrees east, %.2f north; globe yaw turned %.2f degrees\n", dlon, lat1 - lat0, dyaw
  if (dlon < 5) { print "the marker did not walk east"; exit 1 }
  if (dyaw < 5) { print "the globe did not turn"; exit 1 }
  d = lat1 - lat0; if (d < 0) d = -d
  if (d > 1) { print "a drag to the right changed the latitude"; exit 1 }
}'

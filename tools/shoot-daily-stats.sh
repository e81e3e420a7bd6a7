#!/usr/bin/env bash
# Regenerates docs/screens/daily-stats.png: the daily popup of the real window under Xvfb (Mesa's software
# GL, 540 x 960) over a week of the day's matches that the headless bot played, one per UTC day up to
# today, in a temporary save folder.
#   tools/shoot-daily-stats.sh [GLOBERUSH] [OUT]   defaults: build/src/app/globerush, docs/screens/daily-stats.png
# The window is asked for 400 frames; four seconds after it opens xdotool clicks the main menu's Daily
# button (its centre at 72, 512 in the 540 x 960 window), and the last frame is the picture. Look at it:
# a slow machine may still show the menu.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/src/app/globerush}"
out="${2:-$root/docs/screens/daily-stats.png}"
[ -x "$app" ] || { echo "shoot-daily-stats: no globerush at $app (build it first)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "shoot-daily-stats: xdotool is missing (tools/install-deps.sh)" >&2; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1
XDG_DATA_HOME="$(mktemp -d)"  # never the player's own save
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
save="$XDG_DATA_HOME/globerush"
for n in 6 5 4 3 2 1 0; do
  "$app" --headless --autoplay --daily --date "$(date -u -d "-$n day" +%F)" --seed $((n + 1)) --skill 1.5 \
    --save-dir "$save" >/dev/null
done
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1080x1920x24" bash -c '
  "$0" --screenshot "$1" --frames 400 & pid=$!
  window="$(xdotool search --sync --name "Globe Rush" | head -1)"
  sleep 4
  xdotool mousemove --window "$window" 72 512 click 1
  wait "$pid"' "$app" "$out"
echo "shoot-daily-stats: $out"

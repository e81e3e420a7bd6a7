#!/usr/bin/env bash
# Draws the smoke scene in a real window under Xvfb (Mesa's software GL) and checks the screenshot. The window
# runs the application over a save folder of its own, never the player's.
#   run-smoke.sh GLOBERUSH CHECKER OUT.png
set -euo pipefail
app="$1"; checker="$2"; out="$3"
rm -f "$out"
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --screenshot "$out" --frames 30
test -s "$XDG_DATA_HOME/globerush/SavedData.json" || { echo "the window saved no record"; exit 1; }
"$checker" "$out"

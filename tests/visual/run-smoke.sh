#!/usr/bin/env bash
# Draws the smoke scene in a real window under Xvfb (Mesa's software GL) and checks the screenshot.
#   run-smoke.sh GLOBERUSH CHECKER OUT.png
set -euo pipefail
app="$1"; checker="$2"; out="$3"
rm -f "$out"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --screenshot "$out" --frames 30
"$checker" "$out"

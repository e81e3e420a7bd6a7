#!/usr/bin/env bash
# Draws the renderer's test scene under Xvfb (Mesa's software GL) and checks its pixels.
#   run-render-scene.sh CHECKER OUT_DIR
set -euo pipefail
checker="$1"; out="$2"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1080x1920x24" "$checker" check "$out"

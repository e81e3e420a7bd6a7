#!/usr/bin/env bash
# Plays a match's opening under Xvfb (Mesa's software GL) and checks how the player's figure is drawn.
#   run-look-check.sh LOOK_SHOTS OUT_DIR
set -euo pipefail
shots="$1"; out="$2"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1080x1920x24" "$shots" check "$out"

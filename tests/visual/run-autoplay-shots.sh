#!/usr/bin/env bash
# A bot plays in the real window under Xvfb (Mesa's software GL) and screenshots are written as it plays;
# the pictures are checked pixel by pixel, and a second run with the same seed draws the same first pictures.
#   run-autoplay-shots.sh GLOBERUSH CHECKER OUTDIR
set -euo pipefail
app="$1"; checker="$2"; out="$3"
rm -rf "$out" "$out-again" "$out-match"
export LIBGL_ALWAYS_SOFTWARE=1
XDG_DATA_HOME="$(mktemp -d)"  # the run keeps its save in a temporary folder; this only guards the player's
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --autoplay --seed 1 --screenshots "$out" --every 2 --frames 720
"$checker" "$out"
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --autoplay --seed 1 --screenshots "$out-again" --every 2 \
  --frames 240 > /dev/null
for shot in frame-000120.png frame-000240.png; do
  cmp "$out/$shot" "$out-again/$shot" || { echo "seed 1 drew $shot differently the second time"; exit 1; }
done
echo "the same seed drew the same pictures"
# A whole match of seed 8 to its final battle, drawn only where pictured: the death circle tints the globe
# at each round's end, and the armies stand where their soldiers' feet project.
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --autoplay --seed 8 --screenshots "$out-match" --every 0.25 \
  --shots-only --frames 2700 > /dev/null
"$checker" "$out-match" --circle --battle --no-marker

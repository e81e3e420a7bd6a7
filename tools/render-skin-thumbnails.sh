#!/usr/bin/env bash
# Draws the shop's skin thumbnails with the game's renderer (gr_skin_thumbnails, built with the game) under
# Xvfb and Mesa's software GL, the same bytes on every run:
#   tools/render-skin-thumbnails.sh BUILD_DIR            writes data/images/skins/<skin>.png
#   tools/render-skin-thumbnails.sh BUILD_DIR --check    draws them into a scratch folder and fails, naming
#                                                        the files, when they differ from data/images/skins
# Run it again after changing a character mesh, the player's colour or the skins of data/meta.json.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
data="$(cd "$tools/../data" && pwd)"
build="${1:?usage: $0 BUILD_DIR [--check]}"
program="$build/tests/visual/gr_skin_thumbnails"
[ -x "$program" ] || { echo "render-skin-thumbnails: no $program (build the game first)" >&2; exit 1; }
out="$data/images/skins"
if [ "${2:-}" = "--check" ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$data" "$out"
if [ "${2:-}" = "--check" ]; then
  differ=0
  for f in "$out"/*.png; do
    cmp -s "$f" "$data/images/skins/$(basename "$f")" || { echo "differs: data/images/skins/$(basename "$f")"; differ=1; }
  done
  [ $differ -eq 0 ] || { echo "render-skin-thumbnails: run tools/render-skin-thumbnails.sh $build" >&2; exit 1; }
  echo "render-skin-thumbnails: the thumbnails are what the renderer draws"
fi

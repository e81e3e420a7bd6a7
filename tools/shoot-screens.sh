#!/usr/bin/env bash
# Regenerates the pictures of docs/screens/: every screen of the game, drawn by the real window under Xvfb
# with Mesa's software GL (540 x 960), each reached through its own buttons by `globerush --shot-screen`
# over a fresh save, the headless bot playing the match screens (app/shots/ScreenShotRun.h).
#   tools/shoot-screens.sh [GLOBERUSH] [OUTDIR]     defaults: build/src/app/globerush, docs/screens
# The seeds and aims are pinned, so the same build draws the same pictures: seed 3 reaches its first
# eliminations, the final battle and, with the bot aiming 180 degrees off, a game over; seed 1 with a
# sharper aim wins its first match. colour-blind is the ranking's moment with the colour-blind palette on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/src/app/globerush}"
out="${2:-$root/docs/screens}"
[ -x "$app" ] || { echo "shoot-screens: no globerush at $app (build it first)" >&2; exit 1; }
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
XDG_DATA_HOME="$(mktemp -d)"  # the runs keep their saves in temporary folders; this guards the player's
export XDG_DATA_HOME
logs="$(mktemp -d)"
trap 'rm -rf "$XDG_DATA_HOME" "$logs"' EXIT

shots=(
  "menu"
  "round --seed 3"
  "ranking --seed 3"
  "final-battle --seed 3"
  "victory --seed 1 --skill 0.5"
  "game-over --seed 3 --skill 180"
  "shop-gacha"
  "settings"
  "category-selection"
  "accessibility"
  "colour-blind --seed 3"
  "review --seed 1 --skill 4"
)
# A few at a time: each is a whole software-drawn window.
failed=0
running=()
finish() {
  for entry in "${running[@]}"; do
    if ! wait "${entry%%:*}"; then
      echo "shoot-screens: ${entry#*:}: $(grep -h 'rror' "$logs/${entry#*:}.log" | tail -1)" >&2
      failed=1
    fi
  done
  running=()
}
for shot in "${shots[@]}"; do
  read -r name args <<< "$shot"
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --shot-screen "$name" --screenshot "$out/$name.png" $args \
    > "$logs/$name.log" 2>&1 &
  running+=("$!:$name")
  [ "${#running[@]}" -lt 4 ] || finish
done
finish
[ "$failed" -eq 0 ] || exit 1
for shot in "${shots[@]}"; do echo "$out/${shot%% *}.png"; done

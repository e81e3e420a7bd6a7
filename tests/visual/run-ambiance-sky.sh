#!/usr/bin/env bash
# The sky follows the ambiance: a round in the first ambiance of the data, then the same round with the data's
# ambiance list turned so another one comes first; each picture's sky is checked against its ambiance's face.
#   run-ambiance-sky.sh GLOBERUSH CHECKER DATADIR OUTDIR
set -euo pipefail
app="$1"; checker="$2"; data="$3"; out="$4"
rm -rf "$out"; mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
cp -r "$data" "$out/data"
node -e '
const fs = require("fs"); const file = process.argv[1];
const doc = JSON.parse(fs.readFileSync(file, "utf8"));
doc.ambiances.push(...doc.ambiances.splice(0, 2));  // the third ambiance first
fs.writeFileSync(file, JSON.stringify(doc, null, 2));' "$out/data/ambiances.json"
face() { node -e 'const a = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).ambiances[0];
  console.log(a.skyFront)' "$1/ambiances.json"; }
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --autoplay --seed 3 --screenshots "$out/first" --every 2 \
  --frames 120 --data-dir "$data" > /dev/null
rm -rf "$XDG_DATA_HOME"/*
xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --autoplay --seed 3 --screenshots "$out/turned" --every 2 \
  --frames 120 --data-dir "$out/data" > /dev/null
"$checker" "$out/first/frame-000120.png" "$data/$(face "$data")" \
  "$out/turned/frame-000120.png" "$out/data/$(face "$out/data")"

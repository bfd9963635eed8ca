#!/bin/sh
# Makes the pictures of docs/manual.html with `outposts shot` (release build, under Xvfb):
#   tools/manual_pictures.sh [BUILD_DIR]
# Run it after a change that a picture shows, and commit the PNGs under docs/manual/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/release}/outposts
out=$here/docs/manual
mkdir -p "$out"
shot() { xvfb-run -a "$game" shot --prefs :memory: "$@" >/dev/null; }
shot --scene menu --window 960x540 --out "$out/main-menu.png"
shot --scene levelselect --window 960x540 --out "$out/level-selection.png"
shot --scene levelselect --window 540x960 --out "$out/level-selection-phone.png"
shot --scene levelselect2 --window 960x540 --out "$out/more-maps.png"
shot --scene "Multiplayer demo" --window 960x540 --frames 1500 --out "$out/conquest.png"
shot --scene scene3 --window 960x540 --script "$here/tools/manual/castle.txt" --out "$out/castle.png"
echo "pictures in $out"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the pictures of the example character Sprout (a seedling in a flowerpot) with ImageMagick,
# into docs/examples/Sprout/frames and mouths. The manifest, character.json, is written by hand.
# The PNGs carry no time stamps, so running it again leaves unchanged art byte for byte the same.
set -euo pipefail

out="$(cd "$(dirname "$0")" && pwd)/Sprout"
mkdir -p "$out/frames" "$out/mouths"

pot="#c8683c" rim="#de8450" outline="#5a2a14" stem="#3a8f3a" leaf="#5cc45c" eye="#2a1a10"

# save <ImageMagick arguments...> <output.png>: 32-bit RGBA, without metadata or time stamps.
save() {
  local target=${*: -1}
  convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "PNG32:$target"
}

# pot_args <open|closed>: the pot with its face, on a canvas of the frame size.
pot_args() {
  args+=(-fill "$pot" -stroke "$outline" -strokewidth 1.5 -draw "polygon 15,35 49,35 45,62 19,62"
         -fill "$rim" -draw "roundrectangle 12,29 52,37 2,2")
  if [ "$1" = open ]; then
    args+=(-fill "$eye" -stroke none -draw "circle 26,44 26,46.5" -draw "circle 38,44 38,46.5")
  else
    args+=(-fill none -stroke "$eye" -strokewidth 1.5 -draw "line 23.5,44 28.5,44"
           -draw "line 35.5,44 40.5,44")
  fi
  args+=(-fill none -stroke "$eye" -strokewidth 1.5 -draw "bezier 28,52 32,55 36,52")
}

# sprout_args <tip x> <tip y> <left leaf angle> <right leaf angle> <leaf length>: the stem from
# the rim to its tip, and two leaves at the tip.
sprout_args() {
  local x=$1 y=$2 left=$3 right=$4 size=$5 half=$(($5 / 2 + 1))
  args+=(-fill none -stroke "$stem" -strokewidth 3 -draw "bezier 32,30 32,24 $x,$((y + 4)) $x,$y"
         -fill "$leaf" -stroke "$outline" -strokewidth 1
         -draw "translate $((x - size)),$y rotate $left ellipse 0,0 $size,$half 0,360"
         -draw "translate $((x + size)),$y rotate $right ellipse 0,0 $size,$half 0,360")
}

frame() {  # frame <file> <open|closed> <sprout arguments...>
  local file=$1 eyes=$2; shift 2
  args=(-size 64x64 xc:none)
  sprout_args "$@"
  pot_args "$eyes"
  save "${args[@]}" "$out/frames/$file"
}

frame 0000.png open 32 14 -25 25 8    # at rest
frame 0001.png open 28 15 -40 15 8    # swaying left
frame 0002.png open 36 15 -15 40 8    # swaying right
frame 0003.png closed 32 14 -25 25 8  # blinking
frame 0005.png open 32 23 -20 20 4    # a short sprout, while growing

# The empty pot alone, trimmed to its visible part: the manifest places it at 11, 28.
args=(-size 64x64 xc:none)
pot_args open
save "${args[@]}" -crop 43x36+11+28 +repage "$out/frames/0004.png"

# Mouth overlays, 12 x 8, placed at 26, 49: each covers the drawn smile with the pot's colour.
mouth() {  # mouth <file> <draw arguments...>
  local file=$1; shift
  save -size 12x8 "xc:$pot" "$@" "$out/mouths/$file"
}
mouth closed.png -fill none -stroke "$eye" -strokewidth 1.5 -draw "bezier 2,3 6,6 10,3"
mouth mid.png -fill "$eye" -stroke none -draw "ellipse 6,4 3.5,2 0,360"
mouth wide.png -fill "$eye" -stroke none -draw "ellipse 6,4 5,3.2 0,360" \
  -fill "#d04848" -draw "ellipse 6,6 3,1.2 0,360"
mouth round.png -fill "$eye" -stroke none -draw "circle 6,4 6,6.2"

#!/usr/bin/env bash
# Draws a simple picture of a plant (sky, ground, tanks, a column, pipes) with
# ImageMagick into the JPEG file given, 1200 x 900 pixels; the screenshots
# lay it under a flowsheet.
#   bash scripts/plant-picture.sh OUTPUT.jpg
set -euo pipefail
out=${1:?usage: plant-picture.sh OUTPUT.jpg}
convert -size 1200x620 gradient:'#cfe6f7'-'#f4f8fb' \
  \( -size 1200x280 gradient:'#c9c3b4'-'#a8a293' \) -append \
  -stroke '#5d6670' -strokewidth 3 \
  -fill '#d7dde3' -draw 'rectangle 120,380 300,640' -draw 'ellipse 210,380 90,26 180,360' \
  -fill '#cfd6dd' -draw 'rectangle 360,430 520,640' -draw 'ellipse 440,430 80,22 180,360' \
  -fill '#e1e5e9' -draw 'rectangle 640,140 720,640' -draw 'ellipse 680,140 40,14 180,360' \
  -fill '#c2cad2' -draw 'roundrectangle 820,470 1080,620 30,30' \
  -fill none -stroke '#8a5a2b' -strokewidth 10 \
  -draw 'line 300,520 360,520' -draw 'line 520,560 640,560' \
  -draw 'line 720,200 780,200' -draw 'line 780,200 780,540' -draw 'line 780,540 820,540' \
  -draw 'line 1080,545 1150,545' -draw 'line 1150,545 1150,700' \
  -stroke '#5d6670' -strokewidth 2 -fill '#5d6670' \
  -draw 'line 640,200 720,200' -draw 'line 640,280 720,280' -draw 'line 640,360 720,360' \
  -draw 'line 640,440 720,440' -draw 'line 640,520 720,520' \
  -stroke none -fill '#39424c' -font /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf -pointsize 34 \
  -draw "text 60,80 'Unit 3 - feed-water plant'" \
  -quality 88 "$out"

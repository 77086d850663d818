#!/bin/sh
# Draws the about box banner (454 x 70, 24-bit) with ImageMagick: two folder tabs joined by
# matching lines on a blue gradient, and the program's name. Run from anywhere; writes
# banner.png beside this script.
set -eu
here=$(dirname "$0")
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
small=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
convert -size 454x70 gradient:"#1d3f72-#3a7bbf" \
  -fill '#f2c14e' -stroke '#8a6412' -strokewidth 1 \
  -draw 'roundrectangle 18,22 62,56 3,3' -draw 'roundrectangle 18,16 36,24 2,2' \
  -fill '#9fd3f5' -stroke '#2c5d8f' \
  -draw 'roundrectangle 96,22 140,56 3,3' -draw 'roundrectangle 96,16 114,24 2,2' \
  -stroke '#ffffff' -strokewidth 2 \
  -draw 'line 64,30 94,30' -draw 'line 64,39 94,39' -draw 'line 64,48 94,48' \
  -stroke none -fill '#ffffff' -font "$font" -pointsize 30 -annotate +160+42 'Pairview' \
  -fill '#dbe8f7' -font "$small" -pointsize 13 -annotate +162+60 'сравнение двух папок' \
  -depth 8 -type TrueColor -define png:color-type=2 "$here/banner.png"

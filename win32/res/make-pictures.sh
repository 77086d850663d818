#!/bin/sh
# Writes the window program's pictures beside this script: pairview.ico from the program's icon
# pictures in res/icons, banner.bmp (454 x 70, 24-bit) from the about box banner in res/about,
# and, through make-pictures.py, the cursor and the run's animation. Needs ImageMagick and
# python3; run from anywhere.
set -eu
here=$(dirname "$0")
icons=$here/../../res/icons
convert "$icons/pairview-16.png" "$icons/pairview-32.png" "$icons/pairview-48.png" \
  "$icons/pairview-256.png" "$here/pairview.ico"
convert "$here/../../res/about/banner.png" -resize '454x70!' -type TrueColor BMP3:"$here/banner.bmp"
python3 "$here/make-pictures.py"

#!/bin/sh
# The pictures of the Windows window in docs/: the shell's context menu of two results and the
# about box, taken under wine on a virtual display (a desktop window of wine's own gives the
# frames). Not a test: run it by hand after a change of the lists or the about box.
# Usage: shots.sh WINE_RUN PREFIX PAIRVIEW_EXE DRIVER_EXE DOCS_FOLDER
set -eu
run=$1 prefix=$2 pairview=$3 driver=$4 docs=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT
for side in check search; do
  for name in "Отчёт за год.txt" "смета.xlsx" "notes.txt" "photo.png"; do
    mkdir -p "$work/$side/docs"
    printf 'same\n' >"$work/$side/docs/$name"
  done
done
find "$work" -exec touch -d '2024-03-05 17:07:09' {} +
mkdir "$work/app" "$work/status"
cp "$pairview" "$work/app/pairview.exe"
printf '[Compare files]\r\nFindEqual=1\r\nCheckSubfolders=1\r\nByDate=1\r\nBySize=1\r\n' >"$work/app/pairview.INI"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1024x700x24" sh -c '
  "$1" "$2" explorer /desktop=pvshots,1024x700 "$3" "$4" "$5" "$6" "$7" &
  desktop=$!
  for shot in menu about; do
    while [ ! -e "$8/$shot" ] && kill -0 $desktop 2>/dev/null; do sleep 0.2; done
    [ ! -e "$8/$shot" ] || import -window root "$9/windows-window-$shot.png"
    : >"$8/release-$shot"
  done
  wait $desktop' sh "$run" "$prefix" "$(windows "$driver")" "$(windows "$work/app/pairview.exe")" \
  "$(windows "$work/check")" "$(windows "$work/search")" "$(windows "$work/status")" \
  "$work/status" "$docs"

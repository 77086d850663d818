#!/bin/sh
# Pictures of the Win32 window under wine on a virtual display: the candidate panel of a file
# with copies in several folders of the other tree, and the folder view of the same run.
# Usage: insight-shots.sh WINE_RUN PREFIX PAIRVIEW_EXE DRIVER_EXE OUT_DIR
#   writes OUT_DIR/windows-window-candidates.png and OUT_DIR/windows-window-folders.png
set -eu
run=$1 prefix=$2 pairview=$3 driver=$4 out=$(cd "$5" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

file() { # file PATH CONTENT [DATE]
  mkdir -p "$(dirname "$1")"
  printf '%b' "$2" >"$1"
  touch -d "${3:-2024-03-05 17:07:09}" "$1"
}
file archive/agenda.odt 'agenda v3\n'
file stick/agenda.odt 'agenda v2\n'
file stick/backup/agenda.odt 'agenda v3\n'
file stick/copy/agenda.odt 'agenda v3, longer\n'
file stick/old/agenda.odt 'agenda v3\n' '2023-01-10 09:00:00'
file archive/2023/trip/beach.jpg 'beach\n'
file archive/2023/trip/sunset.jpg 'sunset\n'
file stick/photos/trip/beach.jpg 'beach\n'
file stick/photos/trip/sunset.jpg 'sunset\n'
file archive/docs/notes.txt 'notes\n'
file stick/notes.txt 'notes\n'
file archive/scans/s1.png 'scan one\n'
file stick/scans/s1.png 'scan 1\n'
file archive/todo.txt 'todo\n'
find archive stick -type d -exec touch -d '2024-03-05 17:07:09' {} +

windows() { printf 'Z:%s' "$1" | tr / '\\'; }
mkdir app status
cp "$pairview" app/pairview.exe
log=$work/run.log
printf '[Compare files]\r\nSaveResults=1\r\nLogFileName=%s\r\nCheckSubfolders=1\r\nFindEqual=1\r\nByDate=1\r\nBySize=1\r\nByContent=1\r\n[Window]\r\nLeft=8\r\nTop=40\r\nRight=908\r\nBottom=680\r\nCandidatePanelHeight=170\r\n' \
  "$(windows "$log")" >app/pairview.INI
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  "$1" "$2" explorer /desktop=pvshots,1280x800 "$3" shots "$4" "$5" "$6" "$7" "$8" &
  desktop=$!
  step() { # step SIGNAL RELEASE [PICTURE]
    while [ ! -e "status/$1" ] && kill -0 $desktop 2>/dev/null; do sleep 0.2; done
    [ -z "${3:-}" ] || [ ! -e "status/$1" ] || import -window root "$3" || true
    : >"status/$2"
  }
  step ended release1
  step candidates release2 "$9/windows-window-candidates.png"
  step folders release3 "$9/windows-window-folders.png"
  wait $desktop' sh "$run" "$prefix" "$(windows "$driver")" "$(windows "$work/app/pairview.exe")" \
  "$(windows "$work/archive")" "$(windows "$work/stick")" "$(windows "$log")" \
  "$(windows "$work/status")" "$out"
[ -e status/ok ] || { echo "the run in the window did not complete"; exit 1; }
echo "pictures in $out"

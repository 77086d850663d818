#!/bin/sh
# pairview.exe under wine on a virtual display, started with a folder to check and a folder to
# search in and the results log switched on in the pairview.INI beside it, runs the comparison
# on Ctrl+Enter; the log's result lines name the same files as pairview-cli reports on the same
# folders with the same options, for each case of a table (modes, criteria, the ignore list).
# With SHOT, a picture of the window after the first case's run.
# Usage: window-run.sh WINE_RUN PREFIX PAIRVIEW_EXE DRIVER_EXE CLI [SHOT]
#   CLI: pairview-cli.exe (run under wine) or a Linux pairview-cli.
set -eu
run=$1 prefix=$2 pairview=$3 driver=$4 cli=$5 shot=${6:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-window-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

file() { # file PATH CONTENT [DATE]
  mkdir -p "$(dirname "$1")"
  printf '%b' "$2" >"$1"
  touch -d "${3:-2024-03-05 17:07:09}" "$1"
}
# Pairs by name anywhere below the other root: same files, files differing by content, size or
# date, Cyrillic names and blanks, names only one side has.
for side in check search; do
  file "$side/same.txt" 'same content\n'
  file "$side/Отчёт за год.txt" 'годовой отчёт\n'
  file "$side/code/main.c" 'int main(void) { return 0; }\n'
done
file check/sub/deep/moved.txt 'moved\n'
file search/elsewhere/moved.txt 'moved\n'
file check/content.txt 'abcdefgh\n'
file search/content.txt 'abcdXfgh\n'
file check/size.txt 'short\n'
file search/size.txt 'longer text\n'
file check/date.txt 'dated\n'
file search/date.txt 'dated\n' '2024-03-05 18:07:09'
file check/only-left.txt 'left alone\n'
file search/only-right.txt 'right alone\n'
file check/lines.txt 'one\ntwo\n'
file search/lines.txt 'one\r\ntwo\r\n'
# A copy under another name, found only when renamed copies are looked for.
file check/IMG_0001.jpg 'picture bytes\n'
file search/photos/photo.jpg 'picture bytes\n'
# Folders are results too, dated as their files, so that each run finds the same.
find check search -type d -exec touch -d '2024-03-05 17:07:09' {} +

windows() { printf 'Z:%s' "$1" | tr / '\\'; }
mkdir app
cp "$pairview" app/pairview.exe
failures=0

# run_case NAME SETTINGS CLI_OPTION...: SETTINGS are the INI lines of the case beyond the log's.
run_case() {
  name=$1 settings=$2
  shift 2
  rm -rf status app/pairview.INI
  mkdir status
  log=$work/$name.log
  printf '[Compare files]\r\nSaveResults=1\r\nLogFileName=%s\r\nCheckSubfolders=1\r\n%b' \
    "$(windows "$log")" "$settings" >app/pairview.INI
  # The picture shows the window maximized, as a saved placement opens it, the lists filling the
  # screen below the panel.
  [ -z "$shot" ] || printf '[Window]\r\nState=3\r\n[Left list]\r\nColumnNameWidth=130\r\nColumnFolderWidth=200\r\n[Right list]\r\nColumnNameWidth=130\r\nColumnFolderWidth=200\r\n' >>app/pairview.INI
  [ -z "$shot" ] || : >status/hold
  # The window needs a display and a desktop of its own; the driver presses Ctrl+Enter in it.
  LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    "$1" "$2" explorer /desktop=pvrun,1280x800 "$3" "$4" "$5" "$6" "$7" "$8" &
    desktop=$!
    if [ -n "$9" ]; then
      # The driver waits with the window up after the run until the picture is taken.
      while [ ! -e status/ended ] && kill -0 $desktop 2>/dev/null; do sleep 0.2; done
      [ ! -e status/ended ] || import -window root "$9" || true
      : >status/release
    fi
    wait $desktop' sh "$run" "$prefix" "$(windows "$driver")" "$(windows "$work/app/pairview.exe")" \
    "$(windows "$work/check")" "$(windows "$work/search")" "$(windows "$log")" \
    "$(windows "$work/status")" "$shot"
  shot=
  if [ ! -e status/ok ] || [ ! -s "$log" ]; then
    echo "$name: the run in the window did not complete (see above)"
    failures=$((failures + 1))
    return
  fi
  # The log's result lines: "HH:MM:SS<tab>full path", in the ANSI code page (Windows-1251).
  iconv -f CP1251 -t UTF-8 "$log" | tr -d '\r' >log.txt
  grep -E '^[0-9]{2}:[0-9]{2}:[0-9]{2}	' log.txt | cut -f2- |
    sed -e 's/^Z:\\/\\/' -e 's/\\/\//g' | sort >window.txt
  if ! tail -1 log.txt | grep -qx 'Конец сравнения'; then
    echo "$name: the log does not end with its closing line"
    cat log.txt
    failures=$((failures + 1))
    return
  fi
  set +e
  case "$cli" in
  *.exe) "$run" "$prefix" "$cli" "$@" "$(windows "$work/check")" "$(windows "$work/search")" >cli.raw ;;
  *) "$cli" "$@" "$work/check" "$work/search" >cli.raw ;;
  esac
  set -e
  cut -f2- cli.raw | tr -d '\r' | sed -e 's/^Z:\\/\\/' -e 's/\\/\//g' | sort >cli.txt
  if [ ! -s cli.txt ] || ! cmp -s window.txt cli.txt; then
    echo "$name: the window's log and pairview-cli name different files:"
    diff window.txt cli.txt || true
    failures=$((failures + 1))
    return
  fi
  echo "$name: the same $(wc -l <window.txt) files in the window's log and from pairview-cli"
}

all='FindEqual=1\r\nByDate=1\r\nBySize=1\r\nByContent=1\r\n'
ignore_cr='[Ignore]\r\nIgnoreList=1\r\nName1=CR\r\nString1=%0D\r\nIsOn1=1\r\n'
run_case match "$all" --by date,size,content
run_case differ 'FindEqual=0\r\nByDate=1\r\nBySize=1\r\nByContent=1\r\n' --differ --by date,size,content
run_case size-only 'FindEqual=1\r\nByDate=0\r\nBySize=1\r\nByContent=0\r\n' --by size
run_case ignore-cr "FindEqual=1\r\nByDate=0\r\nBySize=0\r\nByContent=1\r\n$ignore_cr" --by content --ignore '%0D'
# [Compare] of the settings file, read at Start: renamed copies, exclusions.
run_case renamed "$all[Compare]\r\nFindRenamed=1\r\n" --by date,size,content --renamed
run_case exclude "$all[Compare]\r\nExclude=code;elsewhere\r\n" --by date,size,content --exclude code --exclude elsewhere
[ "$failures" -eq 0 ]

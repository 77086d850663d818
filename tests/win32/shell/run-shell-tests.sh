#!/bin/sh
# Runs the Win32 lists' tests under wine on a virtual display of their own with a desktop window
# of their own (explorer /desktop), in Russian, with the Recycle Bin (under wine the freedesktop
# Trash of XDG_DATA_HOME) and the test files in a fresh folder on one file system, so that
# moving into the Trash is a rename; and passes on their verdict: every test ran and none failed.
# Usage: run-shell-tests.sh WINE_RUN PREFIX TEST_EXE [GTEST_ARGUMENT...]
set -eu
run=$1 prefix=$2 tests=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-shell-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg" "$work/tree"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
XDG_DATA_HOME=$work/xdg PV_TEST_ROOT=$(windows "$work/tree") LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$run" "$prefix" explorer /desktop=pvshell,1280x800 cmd /c \
  "$(windows "$tests") --gtest_output=xml:$(windows "$work/result.xml") $* > $(windows "$work/out.txt") 2>&1" || true
[ ! -e "$work/out.txt" ] || cat "$work/out.txt"
if [ ! -s "$work/result.xml" ]; then
  echo "run-shell-tests.sh: the tests wrote no result (they did not run to their end)"
  exit 1
fi
# The summary element: no failures, no errors, and more than no tests.
summary=$(grep -m1 '<testsuites ' "$work/result.xml")
echo "$summary" | grep -q ' failures="0"' && echo "$summary" | grep -q ' errors="0"' &&
  ! echo "$summary" | grep -q ' tests="0"'

#!/bin/sh
# Runs the window's in-process tests under wine on a virtual display of their own (Xvfb) with a
# desktop window (explorer /desktop, named for this run: programs of one wineserver that ask
# for the same desktop share it, whatever display each has), in Russian, and passes on their
# verdict: every test ran and none failed. Arguments after the test program go to it
# (--gtest_filter=...).
# Usage: window-tests.sh WINE_RUN PREFIX TESTS_EXE [GTEST_ARGUMENT...]
set -eu
run=$1 prefix=$2 tests=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-window-tests-XXXXXX")
trap 'rm -rf "$work"' EXIT
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" \
  "$run" "$prefix" explorer /desktop="pvtests$$",1280x800 cmd /c \
  "$(windows "$tests") --gtest_output=xml:$(windows "$work/result.xml") $* > $(windows "$work/out.txt") 2>&1" || true
[ ! -e "$work/out.txt" ] || cat "$work/out.txt"
if [ ! -s "$work/result.xml" ]; then
  echo "window-tests.sh: the tests wrote no result (they did not run to their end)"
  exit 1
fi
# The summary element: no failures, no errors, and more than no tests.
summary=$(grep -m1 '<testsuites ' "$work/result.xml")
echo "$summary" | grep -q ' failures="0"' && echo "$summary" | grep -q ' errors="0"' &&
  ! echo "$summary" | grep -q ' tests="0"'

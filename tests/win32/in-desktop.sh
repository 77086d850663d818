#!/bin/sh
# Runs a GoogleTest program of the Windows build under wine in a desktop of its own on a
# virtual display (Xvfb), so that it can make real windows while the test run's wineserver,
# started without a display, keeps going; its status is read from its XML report, since the
# desktop's explorer does not hand the program's exit status on.
# Usage: in-desktop.sh WINE_RUN PREFIX TEST_EXE [GTEST_ARGUMENT...]
set -eu
run=$1 prefix=$2 exe=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-desktop-XXXXXX")
trap 'rm -rf "$work"' EXIT
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
LANG=${LANG:-ru_RU.UTF-8} xvfb-run -a -s "-screen 0 1280x800x24" \
  sh "$run" "$prefix" explorer /desktop=pvtest,1280x800 "$(windows "$exe")" "$@" \
  --gtest_output=xml:"$(windows "$work/report.xml")"
if [ ! -s "$work/report.xml" ]; then
  echo "$(basename "$exe"): no test report (the program did not run to its end)"
  exit 1
fi
summary=$(grep -m1 '<testsuites ' "$work/report.xml")
case "$summary" in
*' failures="0" '*' errors="0" '*) exit 0 ;;
*) exit 1 ;;
esac

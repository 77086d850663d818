#!/bin/sh
# Runs the Win32 lists' tests under wine on a virtual display, in Russian, with the Recycle Bin
# (under wine the freedesktop Trash of XDG_DATA_HOME) and the test files in a fresh folder on
# one file system, so that moving into the Trash is a rename.
# Usage: run-shell-tests.sh WINE_RUN PREFIX TEST_EXE [GTEST_ARGUMENT...]
set -eu
run=$1 prefix=$2 tests=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-shell-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg" "$work/tree"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
XDG_DATA_HOME=$work/xdg PV_TEST_ROOT=$(windows "$work/tree") LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x800x24" "$run" "$prefix" "$tests" "$@"

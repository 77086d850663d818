#!/bin/sh
# Runs every benchmark of bench/ against one build folder: run-all.sh BUILD_DIR
set -eu
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(dirname "$0")
"$here/engine/engine-bench.sh" "$1"
"$here/engine/scan-bench.sh" "$1"
"$here/engine/ignore-bench.sh" "$1"
"$1/settings-bench"
"$1/inspector-bench"
QT_QPA_PLATFORM=offscreen "$1/list-bench"
"$here/window/window-bench.sh" "$1"

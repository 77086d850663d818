#!/bin/sh
# Runs a Windows program under wine in the given prefix (the build keeps one inside its build
# folder), 64-bit, with wine's own messages kept out of the program's output.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT...]
WINEPREFIX=$1
shift
WINEARCH=win64
WINEDEBUG=-all
export WINEPREFIX WINEARCH WINEDEBUG
exec wine "$@"

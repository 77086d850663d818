#!/bin/sh
# Starts or stops the one wineserver that a whole test run shares. Without it every test's wine
# would start its own server and service processes, which keep ctest's output pipe open and
# make each test wait for them. The first start also creates the prefix (15-35 s).
# Usage: wine-server.sh PREFIX start|stop
WINEPREFIX=$1
WINEARCH=win64
WINEDEBUG=-all
export WINEPREFIX WINEARCH WINEDEBUG
case "$2" in
start)
  mkdir -p "$WINEPREFIX"
  # The server and the services wineboot starts outlive this script: none may hold its output.
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >"$WINEPREFIX/../wineboot.log" 2>&1 || {
    cat "$WINEPREFIX/../wineboot.log"
    exit 1
  }
  ;;
stop)
  wineserver -k </dev/null >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 PREFIX start|stop" >&2
  exit 2
  ;;
esac

#!/bin/sh
# The Win32 window against pairview-cli.exe, both under wine, on one run of ~100,000 results:
# two trees of 50,000 equal files in 500 folders each, compared by size and date in match
# mode. The window runs with its results log on (pv_win32_insight_driver presses Ctrl+Enter
# and closes it once the log has its closing line) on a virtual display; the figure is the
# time from the key press to the log's last line. pairview-cli.exe writes its records to a
# file; its figure is the whole process. Medians of PV_BENCH_RUNS (default 3) runs.
#   window-bench.sh WINDOWS_BUILD_DIR [WORKDIR]
# WORKDIR (default /var/tmp/pairview-win32-window-bench) keeps the trees between runs;
# PV_BENCH_WINDOW names another pairview.exe to time (an older build).
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 WINDOWS_BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=${2:-/var/tmp/pairview-win32-window-bench}
runs=${PV_BENCH_RUNS:-3}
cli=$build/pairview-cli.exe
window=${PV_BENCH_WINDOW:-$build/pairview.exe}
driver=$build/tests/pv_win32_insight_driver.exe
for f in "$cli" "$window" "$driver"; do
  [ -f "$f" ] || { echo "$0: no $f (build the windows preset)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "$0: xvfb-run is needed (tools/setup-debian.sh)" >&2; exit 2; }

mkdir -p "$work"
if [ ! -f "$work/win32-trees.done" ]; then
  python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
stamp = 1700000000
for side in ("check", "search"):
    for d in range(500):
        folder = os.path.join(work, side, "d%03d" % d)
        os.makedirs(folder, exist_ok=True)
        for f in range(100):
            path = os.path.join(folder, "file%03d.txt" % f)
            with open(path, "w") as out:
                out.write("%d %d\n" % (d, f))
            os.utime(path, (stamp, stamp))
        os.utime(folder, (stamp, stamp))
PY
  : >"$work/win32-trees.done"
fi

prefix=$build/wine-prefix
server="$here/../../cmake/wine-server.sh"
run="$here/../../cmake/wine-run.sh"
sh "$server" "$prefix" start
trap 'sh "$server" "$prefix" stop' EXIT
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
check=$(windows "$work/check")
search=$(windows "$work/search")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }

# Each round runs both, one after the other, so that the load of a shared machine weighs on
# both alike. pairview-cli.exe: the whole process, records to a file. The window: from
# Ctrl+Enter to the log's closing line.
rm -rf "$work/app"
mkdir -p "$work/app"
cp "$window" "$work/app/pairview.exe"
: >"$work/cli.times"
: >"$work/window.times"
: >"$work/window.idle"
for i in $(seq "$runs"); do
  start=$(now)
  sh "$run" "$prefix" "$cli" --by size,date "$check" "$search" >"$work/cli.out" || true
  end=$(now)
  echo "$end - $start" | bc >>"$work/cli.times"
  log=$work/window.log
  rm -f "$log"
  printf '[Compare files]\r\nSaveResults=1\r\nLogFileName=%s\r\nCheckSubfolders=1\r\nFindEqual=1\r\nByDate=1\r\nBySize=1\r\nByContent=0\r\n' \
    "$(windows "$log")" >"$work/app/pairview.INI"
  LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24" \
    sh "$run" "$prefix" explorer /desktop=pvbench,1280x800 "$(windows "$driver")" bench \
    "$(windows "$work/app/pairview.exe")" "$check" "$search" "$(windows "$log")" \
    2>/dev/null | tr -d '\r' >"$work/window.out" || true
  grep -E '^[0-9.]+$' "$work/window.out" >>"$work/window.times" || true
  sed -n 's/^idle //p' "$work/window.out" >>"$work/window.idle"
  # Every result of the log is a row of the lists once the run has ended.
  rows=$(sed -n 's/^rows //p' "$work/window.out")
  logged=$(grep -c '	' "$log" || true)
  [ "$rows" = "$logged" ] || { echo "$0: the lists show ${rows:-no} rows, the log has $logged" >&2; exit 1; }
done
results=$(wc -l <"$work/cli.out")
[ "$(wc -l <"$work/window.times")" -eq "$runs" ] || { echo "$0: a window run did not end" >&2; exit 1; }

cli_median=$(median <"$work/cli.times")
window_median=$(median <"$work/window.times")
echo
echo "One run of $results results (pairview-cli.exe) / $logged log lines (the window) under wine,"
echo "--by size,date in match mode, medians of $runs runs."
echo
idle_median=$(median <"$work/window.idle")
echo "| run | pairview.exe (key press to log end) | the same to the window idle again | pairview-cli.exe (process) | ratio (log end) |"
echo "|---|---|---|---|---|"
printf '| 100k results | %.2f s | %.2f s | %.2f s | %.2f |\n' "$window_median" "$idle_median" \
  "$cli_median" "$(echo "$window_median / $cli_median" | bc -l)"
echo
echo "window runs: $(tr '\n' ' ' <"$work/window.times")"
echo "window idle: $(tr '\n' ' ' <"$work/window.idle")"
echo "cli runs: $(tr '\n' ' ' <"$work/cli.times")"

#!/bin/sh
# The window against the command line on the same large tree pair:
#   window-bench.sh BUILD_DIR [WORKDIR]
# Two identical copies of /usr/share (kept in WORKDIR for later runs) compared in match mode by
# size: every entry is reported on both sides, well over 100,000 results. Times the whole
# pairview-cli process (output to /dev/null) and the whole window-bench process (the main window
# offscreen, from start-up until it shows "Найдено файлов: " with the final count), and prints
# both medians and their ratio. Target: the window takes at most 1.2 times as long.
# Environment: PV_BENCH_RUNS (default 5) repetitions.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
work=${2:-/var/tmp/pairview-window-bench}
runs=${PV_BENCH_RUNS:-5}
for tool in pairview-cli window-bench; do
  [ -x "$build/$tool" ] || { echo "$0: no $tool in $build (build the target first)" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)

a=$work/share-a
b=$work/share-b
if [ ! -f "$work/trees.done" ]; then
  echo "Copying /usr/share twice into $work ..." >&2
  rm -rf "$a" "$b"
  mkdir -p "$a" "$b"
  cp -a /usr/share/. "$a/"
  cp -a "$a/." "$b/"
  touch "$work/trees.done"
fi

cli="$build/pairview-cli --match --by size $a $b"
window="$build/window-bench $a $b --match --by size"
results=$($cli | wc -l || true)
shown=$(QT_QPA_PLATFORM=offscreen $window 2>/dev/null | sed -n 's/^\([0-9]*\) results.*/\1/p')
echo "results: pairview-cli $results, window $shown" >&2
[ "$results" = "$shown" ] || { echo "$0: the two runs report different counts" >&2; exit 1; }

csv=$work/last.csv
QT_QPA_PLATFORM=offscreen hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" \
  --export-csv "$csv" "$cli > /dev/null" "$window > /dev/null 2>&1" >&2
awk -F, -v results="$results" '
  NR == 2 { cli = $4 }
  NR == 3 { win = $4 }
  END {
    printf "| run (%s results) | pairview-cli | window | ratio | target |\n", results
    printf "|---|---|---|---|---|\n"
    printf "| match by size, two copies of /usr/share | %.3f s | %.3f s | %.2f | <= 1.20 |\n", cli, win, win / cli
  }' "$csv"

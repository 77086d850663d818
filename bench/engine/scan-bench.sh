#!/bin/sh
# Scan benchmarks: pairview-cli --by none against a find that stats every entry, with the page
# cache warm and cold, and the peak memory of a run over 1,000,000 entries per side.
#   scan-bench.sh BUILD_DIR [WORKDIR]
# WORKDIR (default /var/tmp/pairview-engine-bench, shared with engine-bench.sh) holds the tree
# pair tree-a/tree-b (copies of /usr/include and /usr/share, made here when missing) and the
# generated million-a/million-b pair; both are kept for later runs.
# Environment: PV_BENCH_RUNS (default 5) repetitions; PV_BENCH_THREADS passed as --threads when
# set; PV_BENCH_MILLION=0 skips the memory case.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
cli=$(cd "$1" && pwd)/pairview-cli
work=${2:-/var/tmp/pairview-engine-bench}
runs=${PV_BENCH_RUNS:-5}
threads=${PV_BENCH_THREADS:-}
[ -x "$cli" ] || { echo "$0: no pairview-cli in $1 (build the target first)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed (tools/setup-debian.sh)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is needed (package time)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ "$(df --output=fstype "$work" | tail -n 1)" = tmpfs ]; then
  echo "$0: $work is on tmpfs; give a WORKDIR on a disk" >&2
  exit 2
fi
a=$work/tree-a
b=$work/tree-b
ma=$work/million-a
mb=$work/million-b
opts=""
[ -z "$threads" ] || opts="--threads $threads"

if [ ! -f "$work/trees.done" ]; then
  echo "Copying /usr/include and /usr/share twice into $work ..." >&2
  rm -rf "$a" "$b"
  mkdir -p "$a" "$b"
  for s in /usr/include /usr/share; do cp -a "$s" "$a/"; done
  cp -a "$a/." "$b/"
  touch "$work/trees.done"
fi

# 1000 folders of 999 empty files (1,000,000 entries) on one side; the other side is a copy
# made of hard links, so that it costs no data. Names are unique within a side, so that every
# entry pairs once by name.
build_million() {
  echo "Generating 1,000,000 entries per side in $work ..." >&2
  rm -rf "$ma" "$mb"
  python3 - "$ma" <<'PY'
import os, sys
root = sys.argv[1]
os.makedirs(root)
for d in range(1000):
    folder = os.path.join(root, "folder-%04d" % d)
    os.mkdir(folder)
    for f in range(999):
        os.close(os.open(os.path.join(folder, "file-%04d-%03d.dat" % (d, f)), os.O_CREAT | os.O_WRONLY, 0o644))
PY
  cp -al "$ma" "$mb"
  touch "$work/million.done"
}

can_drop() { [ "$(id -u)" = 0 ] && (sync; echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; }
drop="sync; echo 3 > /proc/sys/vm/drop_caches"

# Times the two commands in one hyperfine run and prints a table row: what, median of ours,
# median of theirs, ratio, target. With a fifth argument, that command runs before every run
# (the cache drop); without, one warm-up run each fills the cache.
measure() {
  what=$1 target=$2 ours=$3 theirs=$4
  csv=$work/scan-last.csv
  if [ $# -ge 5 ]; then
    hyperfine --style none --ignore-failure --prepare "$5" --runs "$runs" --export-csv "$csv" "$ours" "$theirs" >&2
  else
    hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" --export-csv "$csv" "$ours" "$theirs" >&2
  fi
  awk -F, -v what="$what" -v target="$target" '
    NR == 2 { ours = $4 } NR == 3 { theirs = $4 }
    END { r = ours / theirs
          printf "| %s | %.3f s | %.3f s | %.2f | <= %s%s |\n", what, ours, theirs, r, target, (r <= target ? " met" : " MISSED") }' "$csv"
}

entries=$(find "$a" "$b" | wc -l)
rows=$work/scan-rows.md
: >"$rows"
ours="'$cli' $opts --by none '$a' '$b' >/dev/null"
theirs="find '$a' '$b' -printf '%s %T@\\n' >/dev/null"
measure "scan, warm: --by none vs find -printf '%s %T@'" 0.8 "$ours" "$theirs" >>"$rows"
if can_drop; then
  measure "scan, cold: --by none vs find -printf '%s %T@'" 0.4 "$ours" "$theirs" "$drop" >>"$rows"
else
  echo "| scan, cold | - | - | - | not measured: dropping the page cache needs root |" >>"$rows"
fi

memory=""
if [ "${PV_BENCH_MILLION:-1}" != 0 ]; then
  [ -f "$work/million.done" ] || build_million
  recorded=$(( $(find "$ma" "$mb" -mindepth 1 | wc -l) ))
  peaks=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    # shellcheck disable=SC2086
    kb=$(/usr/bin/time -f '%M' "$cli" $opts --by size "$ma" "$mb" 2>&1 >/dev/null | tail -n 1)
    peaks="$peaks $kb"
    i=$((i + 1))
  done
  median=$(echo "$peaks" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  memory=$(awk -v kb="$median" -v n="$recorded" 'BEGIN { b = kb * 1024 / n; printf "| 1M entries per side, --by size: peak RSS / entries recorded | %.1f MiB / %d | %.0f bytes per entry | <= 150%s |\n", kb / 1024, n, b, (b <= 150 ? " met" : " MISSED") }')
fi

echo
echo "Scan benchmark: tree pair of $entries entries (copies of /usr/include and /usr/share),"
echo "medians of $runs runs; threads: ${threads:-the engine's default}."
echo
echo "| benchmark | pairview-cli | find | ratio | target |"
echo "|---|---|---|---|---|"
cat "$rows"
if [ -n "$memory" ]; then
  echo
  echo "| memory | peak RSS / entries | per entry | note |"
  echo "|---|---|---|---|"
  echo "$memory"
fi

#!/bin/sh
# Engine benchmarks: pairview-cli against the standard tools doing the same work.
#   engine-bench.sh BUILD_DIR [WORKDIR]
# Builds (once) two copies of a large system tree in WORKDIR, the second with a known set of
# changes, and two identical 1 GiB files; then times each pair of commands side by side with
# hyperfine and prints a markdown table of medians and ratios.
# WORKDIR defaults to a folder under /var/tmp (a real disk, unlike a tmpfs /tmp); it is kept
# so that later runs skip the copying. Environment: PV_BENCH_RUNS (default 5) repetitions.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
cli=$(cd "$1" && pwd)/pairview-cli
work=${2:-/var/tmp/pairview-engine-bench}
runs=${PV_BENCH_RUNS:-5}
[ -x "$cli" ] || { echo "$0: no pairview-cli in $1 (build the target first)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed (tools/setup-debian.sh)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ "$(df --output=fstype "$work" | tail -n 1)" = tmpfs ]; then
  echo "$0: $work is on tmpfs; give a WORKDIR on a disk" >&2
  exit 2
fi

sources="/usr/include /usr/share"
a=$work/tree-a
b=$work/tree-b
changes=300   # files of each kind of change

# Every $2-th line of stdin starting at line $1, at most $changes lines.
pick() { awk -v first="$1" -v step="$2" -v most="$changes" \
  'NR >= first && (NR - first) % step == 0 && n < most { print; n++ }'; }

build_trees() {
  echo "Copying $sources twice into $work ..." >&2
  rm -rf "$a" "$b"
  mkdir -p "$a" "$b"
  for s in $sources; do cp -a "$s" "$a/"; done
  cp -a "$a/." "$b/"
  # Regular files of 16 bytes or more, in a fixed order; the changes are spread over them.
  (cd "$b" && LC_ALL=C find . -type f -size +15c ! -name '*
*' | LC_ALL=C sort) >"$work/files"
  step=$(( $(wc -l <"$work/files") / (4 * changes) ))
  # Edited: the first bytes overwritten, size and time kept (only content finds these).
  pick 1 "$step" <"$work/files" | while IFS= read -r f; do
    printf 'PAIRVIEW-EDIT' | dd of="$b/$f" bs=13 count=1 conv=notrunc status=none
    touch -r "$a/$f" "$b/$f"
  done
  # Touched: same content, a new time.
  pick 2 "$step" <"$work/files" | while IFS= read -r f; do touch -d '2001-02-03 04:05:06' "$b/$f"; done
  # Removed.
  pick 3 "$step" <"$work/files" | while IFS= read -r f; do rm -f "$b/$f"; done
  # Added: a new file beside each picked one.
  pick 4 "$step" <"$work/files" | while IFS= read -r f; do echo "added" >"$b/$f.pv-added"; done
  touch "$work/trees.done"
}

build_big() {
  echo "Writing two identical 1 GiB files ..." >&2
  rm -rf "$work/big-a" "$work/big-b"
  mkdir -p "$work/big-a" "$work/big-b"
  head -c 1073741824 /dev/urandom >"$work/big-a/big.bin"
  cp -a "$work/big-a/big.bin" "$work/big-b/big.bin"
  touch "$work/big.done"
}

[ -f "$work/trees.done" ] || build_trees
[ -f "$work/big.done" ] || build_big
entries=$(find "$a" | wc -l)

# Times the two commands in one hyperfine run (one warm-up each, which fills the page cache)
# and prints a table row: what, median of ours, median of theirs, ratio, target.
measure() {
  what=$1 target=$2 ours=$3 theirs=$4
  csv=$work/last.csv
  hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" --export-csv "$csv" \
    "$ours" "$theirs" >&2
  awk -F, -v what="$what" -v target="$target" '
    NR == 2 { ours = $4 } NR == 3 { theirs = $4 }
    END { r = ours / theirs
          verdict = target == "-" ? "reference" : "<= " target (r <= target ? " met" : " MISSED")
          printf "| %s | %.3f s | %.3f s | %.2f | %s |\n", what, ours, theirs, r, verdict }' "$csv"
}

rows=$work/rows.md
: >"$rows"
measure "--differ vs diff -rq (both trees)" 1.0 \
  "'$cli' --differ '$a' '$b' >/dev/null" "diff -rq '$a' '$b' >/dev/null" >>"$rows"
measure "scan: --by none vs find -printf ''" 1.2 \
  "'$cli' --by none '$a' '$b' >/dev/null" "find '$a' '$b' -printf ''" >>"$rows"
# Not a target: find made to stat every entry, as the engine must, shows the floor of the scan.
measure "scan: --by none vs find -printf '%s %T@' (stats too)" - \
  "'$cli' --by none '$a' '$b' >/dev/null" "find '$a' '$b' -printf '%s %T@\\n' >/dev/null" >>"$rows"
measure "content of 1 GiB: --by content vs cmp" 1.0 \
  "'$cli' --by content '$work/big-a' '$work/big-b' >/dev/null" \
  "cmp '$work/big-a/big.bin' '$work/big-b/big.bin'" >>"$rows"

echo
echo "Engine benchmark: $entries entries per tree (copies of $sources; the second with"
echo "$changes files edited in place, $changes touched, $changes removed, $changes added), medians of $runs runs,"
echo "page cache warm. pairview-cli pairs files by name across the whole tree, diff -rq by path,"
echo "on the same two trees: diff reads each same-path pair of equal size, pairview-cli each"
echo "same-named pair of equal size and time (in practice the same pairs here)."
echo
echo "| benchmark | pairview-cli | other tool | ratio | target |"
echo "|---|---|---|---|---|"
cat "$rows"

#!/bin/sh
# Engine benchmarks: pairview-cli against the standard tools doing the same work.
#   engine-bench.sh BUILD_DIR [WORKDIR]
# Builds (once) two copies of a large system tree in WORKDIR, the second with a known set of
# changes, a same-name group (1000 folders with one README.md each, per side) and two
# identical 1 GiB files; then times each pair of commands side by side with hyperfine and
# prints a markdown table of medians and ratios, with the reader threads pairview-cli was given.
# WORKDIR defaults to a folder under /var/tmp (a real disk, unlike a tmpfs /tmp); it is kept
# so that later runs skip the copying. Environment: PV_BENCH_RUNS (default 5) repetitions of
# the warm rows, PV_BENCH_COLD_RUNS (default 3) of the cold ones, PV_BENCH_THREADS (default:
# none, the program's own choice) reader threads, PV_BENCH_COLD=0 to leave the cold rows out,
# PV_BENCH_BASELINE a pairview-cli built before result reasons, to time what they cost.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
cli=$(cd "$1" && pwd)/pairview-cli
work=${2:-/var/tmp/pairview-engine-bench}
runs=${PV_BENCH_RUNS:-5}
cold_runs=${PV_BENCH_COLD_RUNS:-3}
[ -x "$cli" ] || { echo "$0: no pairview-cli in $1 (build the target first)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed (tools/setup-debian.sh)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ "$(df --output=fstype "$work" | tail -n 1)" = tmpfs ]; then
  echo "$0: $work is on tmpfs; give a WORKDIR on a disk" >&2
  exit 2
fi

# Reader threads: the program's own choice by default, as a user gets it (the threads column
# then says "default"); PV_BENCH_THREADS=N passes --threads N instead.
cores=$(nproc)
if [ -n "${PV_BENCH_THREADS:-}" ] && "$cli" --help | grep -q -- '--threads'; then
  threads=$PV_BENCH_THREADS
  tflag="--threads $threads"
else
  threads=default
  tflag=""
fi

# Cold rows drop the page cache before every timed run; only root may.
cold=${PV_BENCH_COLD:-1}
if [ "$cold" = 1 ] && ! { [ "$(id -u)" -eq 0 ] && [ -w /proc/sys/vm/drop_caches ]; }; then
  echo "$0: cannot drop the page cache here (not root): cold rows left out" >&2
  cold=0
fi
drop="sync; echo 3 > /proc/sys/vm/drop_caches"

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

# 1000 folders per side with one README.md each: all of one size (4 KiB) and time, all
# different, so every left file is a candidate for every right one.
build_group() {
  echo "Writing the 1000 x 1000 same-name group ..." >&2
  rm -rf "$work/group-a" "$work/group-b"
  for side in a b; do
    awk -v side="$side" -v root="$work/group-$side" 'BEGIN {
      line = sprintf("%63s", ""); gsub(/ /, "x", line)
      for (i = 0; i < 1000; i++) {
        dir = sprintf("%s/p%04d", root, i); system("mkdir -p " dir)
        f = dir "/README.md"
        printf "%s %06d\n", side, i > f
        for (k = 1; k < 64; k++) printf "%s\n", line > f
        close(f)
      } }'
  done
  find "$work/group-a" "$work/group-b" -name README.md -exec truncate -s 4096 {} +
  find "$work/group-a" "$work/group-b" -name README.md -exec touch -d '2020-01-01 00:00:00' {} +
  find "$work/group-a" "$work/group-b" -name README.md -print0 >"$work/group.list"
  touch "$work/group.done"
}

[ -f "$work/trees.done" ] || build_trees
[ -f "$work/big.done" ] || build_big
[ -f "$work/group.done" ] || build_group
entries=$(find "$a" | wc -l)

# Times the two commands in one hyperfine run and prints a table row: what, reader threads,
# median of ours, median of theirs, ratio, target. Warm rows get one warm-up each, which
# fills the page cache; cold rows drop the cache before every run instead.
measure() {
  what=$1 target=$2 temp=$3 ours=$4 theirs=$5
  csv=$work/last.csv
  if [ "$temp" = cold ]; then
    hyperfine --style none --ignore-failure --runs "$cold_runs" --prepare "$drop" --export-csv "$csv" \
      "$ours" "$theirs" >&2
  else
    hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" --export-csv "$csv" \
      "$ours" "$theirs" >&2
  fi
  awk -F, -v what="$what" -v target="$target" -v threads="$threads" '
    # The command may hold commas (quoted): the median is counted from the end of the line
    # (mean, stddev, median, user, system, min, max).
    NR == 2 { ours = $(NF - 4) } NR == 3 { theirs = $(NF - 4) }
    END { r = ours / theirs
          verdict = target == "-" ? "reference" : "<= " target (r <= target ? " met" : " MISSED")
          printf "| %s | %s | %.3f s | %.3f s | %.2f | %s |\n", what, threads, ours, theirs, r, verdict }' "$csv"
}

rows=$work/rows.md
: >"$rows"
measure "--differ --by size,content vs diff -rq, warm" 0.5 warm \
  "'$cli' $tflag --differ --by size,content '$a' '$b' >/dev/null" "diff -rq '$a' '$b' >/dev/null" >>"$rows"
if [ "$cold" = 1 ]; then
  measure "--differ --by size,content vs diff -rq, cold cache" 0.5 cold \
    "'$cli' $tflag --differ --by size,content '$a' '$b' >/dev/null" "diff -rq '$a' '$b' >/dev/null" >>"$rows"
fi
# What looking for renamed copies costs, against the same run without it: at most a fifth more.
if "$cli" --help | grep -q -- '--renamed'; then
  measure "--differ --by size,content --renamed vs the same without --renamed, warm" 1.2 warm \
    "'$cli' $tflag --differ --by size,content --renamed '$a' '$b' >/dev/null" \
    "'$cli' $tflag --differ --by size,content '$a' '$b' >/dev/null" >>"$rows"
fi
# The reason of each result: pairing always works it out, --reason only prints it; its cost
# against a build from before reasons existed (PV_BENCH_BASELINE, a pairview-cli) is the whole
# cost, at most 5 %, in both modes (match mode prints a word for every file of the trees).
if "$cli" --help | grep -q -- '--reason'; then
  measure "--reason vs the same without it (the printing alone), match mode, warm" - warm \
    "'$cli' $tflag --reason '$a' '$b' >/dev/null" "'$cli' $tflag '$a' '$b' >/dev/null" >>"$rows"
  if [ -n "${PV_BENCH_BASELINE:-}" ]; then
    for mode in "" "--differ --by size,content"; do
      measure "--reason $mode vs PV_BENCH_BASELINE $mode, warm" 1.05 warm \
        "'$cli' $tflag --reason $mode '$a' '$b' >/dev/null" \
        "'$PV_BENCH_BASELINE' $tflag $mode '$a' '$b' >/dev/null" >>"$rows"
    done
  fi
fi
measure "--differ (date, size, content) vs diff -rq, warm" 1.0 warm \
  "'$cli' $tflag --differ '$a' '$b' >/dev/null" "diff -rq '$a' '$b' >/dev/null" >>"$rows"
measure "1000 x 1000 same-name group vs cat of the 2000 files" 10 warm \
  "'$cli' $tflag --by size,content '$work/group-a' '$work/group-b' >/dev/null" \
  "xargs -0 cat <'$work/group.list' >/dev/null" >>"$rows"
measure "content of 1 GiB: --by content vs cmp, warm" 0.5 warm \
  "'$cli' $tflag --by content '$work/big-a' '$work/big-b' >/dev/null" \
  "cmp '$work/big-a/big.bin' '$work/big-b/big.bin'" >>"$rows"
# The scan against a find that stats every entry, as the engine must (scan-bench.sh has the
# cold row and the memory case); a find that stats nothing is shown for reference.
measure "scan: --by none vs find -printf '%s %T@', warm" 0.8 warm \
  "'$cli' $tflag --by none '$a' '$b' >/dev/null" "find '$a' '$b' -printf '%s %T@\\n' >/dev/null" >>"$rows"
measure "scan: --by none vs find -printf '' (stats nothing)" - warm \
  "'$cli' $tflag --by none '$a' '$b' >/dev/null" "find '$a' '$b' -printf ''" >>"$rows"

echo
echo "Engine benchmark: $entries entries per tree (copies of $sources; the second with"
echo "$changes files edited in place, $changes touched, $changes removed, $changes added), medians of $runs runs"
echo "warm ($cold_runs cold, page cache dropped before each run). pairview-cli pairs files by name across"
echo "the whole tree, diff -rq by path, on the same two trees: diff reads each same-path pair of"
echo "equal size, pairview-cli each same-named pair of equal size (in practice the same pairs here)."
echo "Threads: what pairview-cli was given (default: its own choice; $cores cores here)."
echo
echo "| benchmark | threads | pairview-cli | other tool | ratio | target |"
echo "|---|---|---|---|---|---|"
cat "$rows"

#!/bin/sh
# Same-name groups compared with an ignore list: pairview-cli against cat of the group's files.
#   ignore-bench.sh BUILD_DIR [WORKDIR]
# Builds (once) two groups of 1000 x 1000 files named README.md in WORKDIR: one of files all of
# one size and all different from their first line, one of files that are all equal but for
# their line ends (CR LF on the left, LF on the right). Each is timed with the default options
# (the engine's own choice of readers) and with --threads N, in one hyperfine run together with
# cat of the group's 2000 files, and a markdown table of the medians and ratios is printed.
# WORKDIR defaults to a folder under /var/tmp (a real disk) and is kept for later runs.
# Environment: PV_BENCH_RUNS (default 7) repetitions, PV_BENCH_THREADS (default: the cores,
# at most 16) for the --threads rows.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
cli=$(cd "$1" && pwd)/pairview-cli
work=${2:-/var/tmp/pairview-ignore-bench}
runs=${PV_BENCH_RUNS:-7}
[ -x "$cli" ] || { echo "$0: no pairview-cli in $1 (build the target first)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed (tools/setup-debian.sh)" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
cores=$(nproc)
threads=${PV_BENCH_THREADS:-$(( cores < 16 ? cores : 16 ))}

# $1: the group's name; $2: awk program writing the file of side $side, number $i, to f.
build_group() {
  name=$1 body=$2
  echo "Writing the 1000 x 1000 group $name ..." >&2
  rm -rf "$work/$name-a" "$work/$name-b"
  for side in a b; do
    awk -v side="$side" -v root="$work/$name-$side" 'BEGIN {
      line = sprintf("%63s", ""); gsub(/ /, "x", line)
      for (i = 0; i < 1000; i++) {
        dir = sprintf("%s/p%04d", root, i); system("mkdir -p " dir)
        f = dir "/README.md"
        '"$body"'
        close(f)
      } }'
  done
  find "$work/$name-a" "$work/$name-b" -name README.md -exec touch -d '2020-01-01 00:00:00' {} +
  find "$work/$name-a" "$work/$name-b" -name README.md -print0 >"$work/$name.list"
  touch "$work/$name.done"
}

# All 4096 bytes, all different from the first line: every pair is a candidate and differs.
[ -f "$work/differ.done" ] || build_group differ '
        printf "%s %06d\n", side, i > f
        for (k = 1; k < 64; k++) printf "%s\n", line > f'
# All the same text, CR LF line ends on the left and LF on the right: every pair is equal
# once CR is ignored.
[ -f "$work/crlf.done" ] || build_group crlf '
        eol = side == "a" ? "\r\n" : "\n"
        for (k = 0; k < 64; k++) printf "%s%s", line, eol > f'

# $1: group; $2: what; $3: options. Prints two rows: default options, then --threads N.
measure() {
  name=$1 what=$2 opts=$3
  csv=$work/last.csv
  hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" --export-csv "$csv" \
    "'$cli' $opts '$work/$name-a' '$work/$name-b' >/dev/null" \
    "'$cli' --threads $threads $opts '$work/$name-a' '$work/$name-b' >/dev/null" \
    "xargs -0 cat <'$work/$name.list' >/dev/null" >&2
  # The median is counted from the end of the line (the command may hold commas).
  awk -F, -v what="$what" -v threads="$threads" '
    NR == 2 { ours = $(NF - 4) } NR == 3 { many = $(NF - 4) } NR == 4 { cat = $(NF - 4) }
    END { r = ours / cat; m = many / cat
          printf "| %s | default | %.3f s | %.3f s | %.1f | <= 10 %s |\n", what, ours, cat, r, r <= 10 ? "met" : "MISSED"
          printf "| %s | %s | %.3f s | %.3f s | %.1f | - |\n", what, threads, many, cat, m }' "$csv"
}

rows=$work/rows.md
: >"$rows"
measure differ "1000 x 1000, one size, all different, --differ --by size,content --ignore %0D" \
  "--differ --by size,content --ignore %0D" >>"$rows"
measure crlf "1000 x 1000, equal but CR LF against LF, --by content --ignore %0D" \
  "--by content --ignore %0D" >>"$rows"

echo
echo "Same-name groups with an ignore list, medians of $runs warm runs; cat reads the group's"
echo "2000 files once in the same hyperfine run. Threads: default is the engine's own choice"
echo "(one reader when a root lies on a rotational disk), else --threads ($cores cores here)."
echo
echo "| group | threads | pairview-cli | cat | ratio | target |"
echo "|---|---|---|---|---|---|"
cat "$rows"

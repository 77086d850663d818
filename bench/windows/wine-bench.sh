#!/bin/sh
# The Windows pairview-cli.exe under wine against the Linux pairview-cli, on the engine
# benchmark's trees; no target: the row is there so that a regression of the Windows build
# shows. Wine's own overhead (process start, the file calls passed on to Linux) is in the
# Windows figure: it is not what the program costs on Windows itself.
#   wine-bench.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [WORKDIR]
# WORKDIR is engine-bench.sh's (default /var/tmp/pairview-engine-bench); run that once first,
# it makes the trees. PV_BENCH_RUNS (default 5) repetitions, PV_BENCH_THREADS (default: the
# cores, at most 16) reader threads for both.
set -eu

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 LINUX_BUILD_DIR WINDOWS_BUILD_DIR [WORKDIR]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd)/pairview-cli
windows_build=$(cd "$2" && pwd)
windows=$windows_build/pairview-cli.exe
work=${3:-/var/tmp/pairview-engine-bench}
runs=${PV_BENCH_RUNS:-5}
[ -x "$linux" ] || { echo "$0: no pairview-cli in $1" >&2; exit 2; }
[ -f "$windows" ] || { echo "$0: no pairview-cli.exe in $2" >&2; exit 2; }
[ -f "$work/trees.done" ] || { echo "$0: no trees in $work: run bench/engine/engine-bench.sh first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "$0: hyperfine is needed (tools/setup-debian.sh)" >&2; exit 2; }
cores=$(nproc)
threads=${PV_BENCH_THREADS:-$(( cores < 16 ? cores : 16 ))}

# One wineserver for all runs, as in the tests; the build's own prefix.
prefix=$windows_build/wine-prefix
server="$here/../../cmake/wine-server.sh"
run="$here/../../cmake/wine-run.sh"
sh "$server" "$prefix" start
trap 'sh "$server" "$prefix" stop' EXIT

a=$work/tree-a
b=$work/tree-b
# Drive Z: is the Linux root under wine.
wa="Z:$(printf '%s' "$a" | tr / '\\')"
wb="Z:$(printf '%s' "$b" | tr / '\\')"
entries=$(find "$a" | wc -l)

measure() {
  what=$1 ours=$2 theirs=$3
  csv=$work/wine-last.csv
  hyperfine --style none --ignore-failure --warmup 1 --runs "$runs" --export-csv "$csv" \
    "$ours" "$theirs" >&2
  awk -F, -v what="$what" -v threads="$threads" '
    NR == 2 { ours = $(NF - 4) } NR == 3 { theirs = $(NF - 4) }
    END { printf "| %s | %s | %.3f s | %.3f s | %.2f | none (reference) |\n", what, threads, ours, theirs, ours / theirs }' "$csv"
}

rows=$work/wine-rows.md
: >"$rows"
measure "--differ --by size,content: Windows under wine vs Linux, warm" \
  "'$run' '$prefix' '$windows' --threads $threads --differ --by size,content '$wa' '$wb' >/dev/null" \
  "'$linux' --threads $threads --differ --by size,content '$a' '$b' >/dev/null" >>"$rows"
measure "scan: --by none, Windows under wine vs Linux, warm" \
  "'$run' '$prefix' '$windows' --threads $threads --by none '$wa' '$wb' >/dev/null" \
  "'$linux' --threads $threads --by none '$a' '$b' >/dev/null" >>"$rows"

echo
echo "Windows build under wine against the Linux build: $entries entries per tree (the engine"
echo "benchmark's trees), medians of $runs warm runs. Wine's overhead is in the Windows figure:"
echo "this is not Windows' own speed, only a line to catch regressions of the Windows build."
echo
echo "| benchmark | threads | pairview-cli.exe (wine) | pairview-cli (Linux) | ratio | target |"
echo "|---|---|---|---|---|---|"
cat "$rows"

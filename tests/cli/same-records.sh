#!/bin/sh
# pairview-cli.exe under wine prints the same records as the Linux pairview-cli on the same
# trees, in every mode, option set and format, apart from the separator (and the drive prefix:
# Z:\ is the Linux root under wine); the exit statuses are the same too.
# Usage: same-records.sh LINUX_CLI WINE_RUN PREFIX WINDOWS_CLI
set -eu
linux=$1 run=$2 prefix=$3 windows=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/pv-same-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The trees: names in Cyrillic and with blanks, same names in several folders, files that differ
# by content, size or date alone, CR LF against LF, a renamed copy, folders to exclude, files
# the masks leave out, and a folder only one side has.
file() { # file PATH CONTENT [DATE]
  mkdir -p "$(dirname "$1")"
  printf '%b' "$2" >"$1"
  touch -d "${3:-2024-03-05 17:07:09}" "$1"
}
for side in L R; do
  file "$side/same.txt" 'same content\n'
  file "$side/Отчёт за год.txt" 'годовой отчёт\n'
  file "$side/sub/deep/same.txt" 'same content\n'
  file "$side/node_modules/pkg/index.js" 'module.exports = 1;\n'
  file "$side/code/main.c" 'int main(void) { return 0; }\n'
  file "$side/code/main.h" '#pragma once\n'
done
file L/content.txt 'abcdefgh\n'
file R/content.txt 'abcdXfgh\n'
file L/size.txt 'short\n'
file R/size.txt 'longer text\n'
file L/date.txt 'dated\n'
file R/date.txt 'dated\n' '2024-03-05 17:07:11'
file R/other/date.txt 'dated\n' '2024-03-05 18:07:09'
file L/lines.txt 'one\ntwo\n'
file R/lines.txt 'one\r\ntwo\r\n'
file L/only-left.txt 'left alone\n'
file R/folder-only-right/new.txt 'new\n'
file L/renamed-from.bin 'the very same bytes, renamed\n'
file R/elsewhere/renamed-to.bin 'the very same bytes, renamed\n'
file L/Case.TXT 'case\n'
file R/sub/case.txt 'case\n'
mkdir -p L/empty-folder R/empty-folder

# Windows paths as the records show them, turned into the Linux form: formats that escape '\'
# (tsv, json) write it doubled.
normalise() { # normalise FORMAT < records
  case "$1" in
  tsv | json) sed -e 's/Z:\\\\/\\\\/g' -e 's/\\\\/\//g' ;;
  *) sed -e 's/Z:\\/\\/g' -e 's/\\/\//g' ;;
  esac
}

failures=0
reordered=0
cases=0
left=L right=R
check() { # check FORMAT ROOTS ARGUMENT...
  format=$1 roots=$2
  shift 2
  cases=$((cases + 1))
  if [ "$roots" = absolute ]; then
    l=$work/$left r=$work/$right
    wl="Z:$(printf '%s' "$l" | tr / '\\')" wr="Z:$(printf '%s' "$r" | tr / '\\')"
  else
    l=$left r=$right wl=$left wr=$right
  fi
  set +e
  "$linux" "$@" "$l" "$r" >linux.out 2>linux.err
  linux_status=$?
  # A run that hangs shows as exit 124 instead of holding up the whole test.
  timeout 120 "$run" "$prefix" "$windows" "$@" "$wl" "$wr" >windows.raw 2>windows.err
  windows_status=$?
  set -e
  normalise "$format" <windows.raw >windows.out
  # Records of one name come in the order of their folders' text, which holds the system's
  # separator ('/' sorts before letters and digits, '\' after them): the same records in
  # another order are the same result.
  if [ "$linux_status" = "$windows_status" ] && ! cmp -s linux.out windows.out &&
    LC_ALL=C sort linux.out | cmp -s - "$(LC_ALL=C sort windows.out >windows.sorted && echo windows.sorted)"; then
    reordered=$((reordered + 1))
    return
  fi
  if [ "$linux_status" != "$windows_status" ] || ! cmp -s linux.out windows.out; then
    failures=$((failures + 1))
    echo "DIFFERENT ($roots): $* (exit $linux_status on Linux, $windows_status on Windows)"
    diff linux.out windows.out | head -20 || true
    head -5 windows.err
  fi
}

for roots in relative absolute; do
  check plain "$roots"
  check plain "$roots" --differ
done
for by in none date size content size,content date,size date,size,content; do
  check plain relative --by "$by"
  check plain relative --differ --by "$by"
done
check plain relative --no-subfolders
check plain relative --differ --no-subfolders
check plain relative --mask '*.c;*.h'
check plain relative --differ --mask '*.TXT'
check plain relative --mask 'same.???'
check plain relative --differ --exclude node_modules --exclude sub/deep
check plain relative --differ --exclude '*.js' --exclude 'code'
check plain relative --differ --time-window 2
check plain relative --differ --ignore-hour
check plain relative --differ --time-window 2 --ignore-hour
check plain relative --by content --ignore '%0D'
check plain relative --differ --by content --ignore '%0D' --ignore X
check plain relative --differ --by size,content --renamed
check plain relative --by content --renamed
check plain relative --threads 1 --differ
for format in tsv csv json; do
  check "$format" relative --format "$format"
  check "$format" absolute --differ --format "$format"
done
check plain relative --print0
check plain absolute --differ --print0
check plain relative --explain
check plain relative --differ --explain --by size,content --renamed
check json relative --format json --explain --differ
check plain relative --folders
check plain relative --differ --folders-only
check json relative --format json --folders
check plain relative --bogus
check plain relative --by colour
check plain relative --ignore ''

# A real tree: two copies of an npm package (when this machine has one), the second with a file
# edited in place (size and date kept), one touched, one removed and one added.
npm=/usr/lib/node_modules/npm
if [ -f "$npm/package.json" ]; then
  cp -a "$npm" nL
  cp -a "$npm" nR
  printf 'X' | dd of=nR/README.md bs=1 count=1 conv=notrunc status=none
  touch -r nL/README.md nR/README.md
  touch -d '2001-02-03 04:05:06' nR/package.json
  rm -f nR/LICENSE
  echo added >nR/lib/added.js
  left=nL right=nR
  check plain relative
  check plain relative --differ
  check plain absolute --differ --by size,content
  # All candidates: which 20 come first follows the folders' text, where the separators differ.
  check plain relative --differ --renamed --explain=0
  check json relative --format json --differ --folders
  check plain relative --folders-only --exclude node_modules
fi

echo "$cases option sets compared, $failures different, $reordered the same in another order"
[ "$failures" -eq 0 ]

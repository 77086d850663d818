#!/bin/sh
# Installs a build into a scratch DESTDIR and checks the installed tree: every file in place and
# nothing outside the prefix, the desktop entry and the AppStream metainfo valid, the manual
# pages clean and documenting every option that pairview-cli --help lists, the bash completion
# loading, and the installed programs answering --help.
#   check-install.sh BUILD_DIR [GUI: ON|OFF]
set -eu
build=$1
gui=${2:-ON}
case $gui in ON | on | 1 | TRUE | true | YES | yes) gui=1 ;; *) gui=0 ;; esac

dest=$(mktemp -d /tmp/pv-install-XXXXXX)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$dest cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$dest$prefix

outside=$(find "$dest" -mindepth 1 \( -type f -o -type l \) ! -path "$root/*")
[ -z "$outside" ] || fail "installed outside $prefix: $outside"

expect="bin/pairview-cli share/man/man1/pairview-cli.1.gz
  share/bash-completion/completions/pairview-cli
  share/doc/pairview/README.md share/doc/pairview/LICENSE share/doc/pairview/copyright
  share/doc/pairview/docs/window-results.png"
if [ $gui = 1 ]; then
  expect="$expect bin/pairview share/applications/pairview.desktop
    share/metainfo/io.github.pairview.Pairview.metainfo.xml share/man/man1/pairview.1.gz
    share/icons/hicolor/scalable/apps/pairview.svg"
  for size in 16 32 48 64 128 256; do
    expect="$expect share/icons/hicolor/${size}x${size}/apps/pairview.png"
  done
fi
for f in $expect; do
  [ -s "$root/$f" ] || fail "missing or empty: $prefix/$f"
done
for program in pairview-cli pairview; do
  [ -e "$root/bin/$program" ] || continue
  [ -x "$root/bin/$program" ] || fail "$program is not executable"
  file -b "$root/bin/$program" | grep -q '^ELF' || fail "$program is not an ELF program"
  "$root/bin/$program" --help >/dev/null || fail "$program --help failed"
  "$root/bin/$program" --version | grep -q "^$program [0-9]" || fail "$program --version"
done

if [ $gui = 1 ]; then
  entry=$root/share/applications/pairview.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  grep -qx 'Exec=pairview %F' "$entry" || fail "desktop entry: Exec"
  grep -qx 'Icon=pairview' "$entry" || fail "desktop entry: Icon"
  grep -q '^Name\[ru\]=' "$entry" || fail "desktop entry: no Russian name"
  grep -q '^Comment\[ru\]=' "$entry" || fail "desktop entry: no Russian comment"
  grep -qx 'Categories=Utility;FileTools;' "$entry" || fail "desktop entry: Categories"
  appstreamcli validate --no-net "$root/share/metainfo/io.github.pairview.Pairview.metainfo.xml" \
    >/dev/null || fail "appstreamcli validate"
  for size in 16 32 48 64 128 256; do
    file -b "$root/share/icons/hicolor/${size}x${size}/apps/pairview.png" |
      grep -q "PNG image data, $size x $size" || fail "icon ${size}x$size has another size"
  done
fi

for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# Every option of the help text has its entry under OPTIONS in the manual page.
text=$(zcat "$root/share/man/man1/pairview-cli.1.gz" | groff -man -Tascii -P -cbou 2>/dev/null)
options=$("$root/bin/pairview-cli" --help | sed -n 's/^ \{1,\}\(-[a-z], \)\{0,1\}\(--[a-z0-9-]*\).*/\2/p')
[ -n "$options" ] || fail "no options found in pairview-cli --help"
for option in $options; do
  # An entry of its own: the option starts a line, as a .TP tag does.
  printf '%s\n' "$text" | grep -Eq -- "^ +(-[a-z], )?$option( |=|\$)" ||
    fail "pairview-cli.1 has no entry for $option"
done

completion=$root/share/bash-completion/completions/pairview-cli
bash -n "$completion" || fail "bash completion does not parse"
if [ -r /usr/share/bash-completion/bash_completion ]; then
  bash -c '. /usr/share/bash-completion/bash_completion; . "$1"; complete -p pairview-cli' sh \
    "$completion" >/dev/null || fail "bash completion registers nothing"
fi

[ $failures -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed tree OK ($prefix)"

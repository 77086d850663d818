#!/bin/sh
# Installs a build into a scratch DESTDIR and checks the installed tree: every file in place and
# nothing outside the prefix, the desktop entry and the AppStream metainfo valid, the manual
# pages clean and documenting every option that pairview-cli --help lists, the bash completion
# loading and completing, the installed programs answering --help, the release's version in every
# file that names it, the changelogs, and every picture the installed README shows.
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
  share/doc/pairview/changelog.gz share/doc/pairview/changelog.Debian.gz"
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
  # No word is hyphenated at a line's end (Com-pare.log), at any terminal width: the page reads
  # the same as with hyphenation turned off.
  for width in 60 72 80 100 140; do
    as_is=$(zcat "$page" | groff -man -Tutf8 -rLL=${width}n 2>/dev/null)
    unhyphenated=$(zcat "$page" | groff -man -Tutf8 -rLL=${width}n -rHY=0 2>/dev/null)
    [ "$as_is" = "$unhyphenated" ] || fail "$(basename "$page") hyphenates words at $width columns"
  done
done

# The version and date of the release, as the programs report them, in every file naming them.
version=$("$root/bin/pairview-cli" --version | sed 's/^pairview-cli //')
for page in "$root"/share/man/man1/*.1.gz; do
  zcat "$page" | grep -q "^\.TH .* \"Pairview $version\"" ||
    fail "$(basename "$page") does not name version $version"
done
if [ $gui = 1 ]; then
  grep -q "<release version=\"$version\"" \
    "$root/share/metainfo/io.github.pairview.Pairview.metainfo.xml" ||
    fail "the metainfo's newest release is not $version"
fi
zcat "$root/share/doc/pairview/changelog.Debian.gz" | head -1 | grep -q "^pairview ($version) " ||
  fail "changelog.Debian.gz does not begin with version $version"
zcat "$root/share/doc/pairview/changelog.gz" | grep -qx "$version ([0-9-]*)" ||
  fail "changelog.gz has no entry for version $version"

# Every picture the installed README shows is installed beside it.
readme=$root/share/doc/pairview/README.md
for picture in $(sed -n 's/.*!\[[^]]*\](\([^)]*\)).*/\1/p' "$readme"); do
  [ -s "$(dirname "$readme")/$picture" ] || fail "README.md shows $picture, which is not installed"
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
  # What the completion offers for a command line, one word a line: the line is split into
  # words as readline does, "=" a word of its own; a folder "somedir" lies in the current folder.
  offers() {
    mkdir -p "$dest/cwd/somedir"
    (cd "$dest/cwd" && PATH=$root/bin:$PATH bash -c '
      . /usr/share/bash-completion/bash_completion; . "$2"
      compopt() { :; } # outside a real completion it only complains
      COMP_LINE=$1; COMP_POINT=${#COMP_LINE}
      read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
      [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _pairview_cli pairview-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort' sh "$1" "$completion")
  }
  check_offers() {
    got=$(offers "$1" | tr '\n' ' ')
    [ "$got" = "$2" ] || fail "completing '$1' offers '$got', not '$2'"
  }
  # The formats offered are the ones the program names when it refuses another.
  formats=$("$root/bin/pairview-cli" --format '?' a b 2>&1 | sed -n 's/.*(use \([^)]*\)).*/\1/p' |
    sed 's/,/ /g; s/ or / /g' | tr -s ' ' '\n' | sort | tr '\n' ' ')
  check_offers 'pairview-cli --format ' "$formats"
  check_offers 'pairview-cli --format=j' 'json jsonl '
  check_offers 'pairview-cli --by=date,c' 'date,content '
  check_offers 'pairview-cli --by date,s' 'date,size '
  check_offers 'pairview-cli --by=' 'content date none size '
  check_offers 'pairview-cli --explain=' '0 100 20 5 '
  check_offers 'pairview-cli --mov' '--moved '
  check_offers 'pairview-cli --files' '--files-only '
  check_offers 'pairview-cli --mask ' ' '
  check_offers 'pairview-cli --threads=' ' '
  check_offers 'pairview-cli --exclude ' ' '
  check_offers 'pairview-cli --time-window ' ' '
  check_offers 'pairview-cli --ignore ' ' '
  check_offers 'pairview-cli --differ ' 'somedir '
fi

[ $failures -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed tree OK ($prefix)"

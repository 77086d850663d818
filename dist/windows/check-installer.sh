#!/bin/sh
# The installer under wine: a silent install puts pairview.exe, pairview-cli.exe, the README, the
# licence and the uninstaller under Program Files and the window's entry into the Start menu;
# the installed program runs; the silent uninstall removes all of it again.
# Usage: check-installer.sh WINE-RUN PREFIX SETUP.EXE VERSION
set -eu
run=$1 prefix=$2 setup=$3 version=$4
folder="$prefix/drive_c/Program Files/Pairview"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pairview"
fail() {
  echo "check-installer: $*" >&2
  exit 1
}

rm -rf "$folder"
"$run" "$prefix" "$setup" /S
for f in pairview.exe pairview-cli.exe README.md LICENSE.txt uninstall.exe; do
  [ -f "$folder/$f" ] || fail "not installed: $f"
done
[ -f "$menu/Pairview.lnk" ] || fail "no Start-menu entry: $(ls -A "$menu/.." 2>&1)"

out=$("$run" "$prefix" 'C:\Program Files\Pairview\pairview-cli.exe' --version)
case "$out" in
*"$version"*) ;;
*) fail "the installed pairview-cli.exe printed: $out" ;;
esac

# The uninstaller copies itself to the temp folder and returns at once; that copy removes the
# files: wait for it (up to a minute).
"$run" "$prefix" 'C:\Program Files\Pairview\uninstall.exe' /S
i=0
while [ -e "$folder" ] && [ $i -lt 600 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ ! -e "$folder" ] || fail "left after the uninstall: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the Start-menu entry is left after the uninstall"
echo "installed, ran and uninstalled pairview-setup.exe $version"

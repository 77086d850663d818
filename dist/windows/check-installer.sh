#!/bin/sh
# The installer under wine: a silent install puts pairview-cli.exe, the README, the licence and
# the uninstaller under Program Files; the installed program runs; the silent uninstall removes
# all of it again.
# Usage: check-installer.sh WINE-RUN PREFIX SETUP.EXE VERSION
set -eu
run=$1 prefix=$2 setup=$3 version=$4
folder="$prefix/drive_c/Program Files/Pairview"
fail() {
  echo "check-installer: $*" >&2
  exit 1
}

rm -rf "$folder"
"$run" "$prefix" "$setup" /S
for f in pairview-cli.exe README.md LICENSE.txt uninstall.exe; do
  [ -f "$folder/$f" ] || fail "not installed: $f"
done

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
echo "installed, ran and uninstalled pairview-setup.exe $version"

#!/bin/sh
# The installer under wine: a silent install puts pairview-cli.exe, the README, the licence and
# the uninstaller under Program Files (with the window: pairview.exe and its Start-menu entry)
# and the install folder on the system PATH, where a console finds pairview-cli by name; the
# silent uninstall removes all of it again, the PATH's other entries kept. /NOPATH installs
# without touching the PATH.
# Usage: check-installer.sh WINE-RUN PREFIX SETUP.EXE VERSION window|no-window
set -eu
run=$1 prefix=$2 setup=$3 version=$4 window=$5
folder="$prefix/drive_c/Program Files/Pairview"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pairview"
shortcut="$menu/Pairview.lnk"
install='C:\Program Files\Pairview'
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
# wine would copy a new Start-menu entry into the desktop's own menu, outside the prefix.
WINEDLLOVERRIDES="winemenubuilder.exe=d"
export WINEDLLOVERRIDES
fail() {
  echo "check-installer: $*" >&2
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a Windows program and prints what it printed. Its output goes through a file, never a
# pipe: a process that wine starts on the way (the desktop's explorer.exe, on the first
# broadcast to every window) inherits it and lives on, and would hold a pipe open for ever.
wine_run() {
  status=0
  "$run" "$prefix" "$@" </dev/null >"$scratch/out" 2>&1 || status=$?
  cat "$scratch/out"
  return $status
}

# The system PATH, as the registry holds it.
system_path() {
  wine_run reg query "$environment" /v Path | tr -d '\r' |
    sed -n 's/^ *Path *REG_[A-Z_]*SZ *//p'
}

# Whether the PATH holds the install folder as one of its entries.
on_path() {
  case ";$(system_path);" in
  *";$install;"*) return 0 ;;
  *) return 1 ;;
  esac
}

# Runs the uninstaller and waits for the copy of itself it leaves to finish (up to a minute).
uninstall() {
  wine_run "$install\\uninstall.exe" /S
  i=0
  while [ -e "$folder" ] && [ $i -lt 600 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  [ ! -e "$folder" ] || fail "left after the uninstall: $(ls -A "$folder")"
}

rm -rf "$folder"
before=$(system_path)
wine_run "$setup" /S
for f in pairview-cli.exe README.md LICENSE.txt uninstall.exe; do
  [ -f "$folder/$f" ] || fail "not installed: $f"
done
if [ "$window" = window ]; then
  [ -f "$folder/pairview.exe" ] || fail "not installed: pairview.exe"
  [ -f "$shortcut" ] || fail "no Start-menu entry: $shortcut"
fi

out=$(wine_run "$install\\pairview-cli.exe" --version)
case "$out" in
*"$version"*) ;;
*) fail "the installed pairview-cli.exe printed: $out" ;;
esac
on_path || fail "the install folder is not on the system PATH: $(system_path)"
# A console started afterwards finds the program by its name.
out=$(wine_run cmd /c pairview-cli --version | tr -d '\r')
case "$out" in
*"$version"*) ;;
*) fail "pairview-cli through the PATH printed: $out" ;;
esac

uninstall
[ ! -e "$menu" ] || fail "the Start-menu entry is left after the uninstall"
after=$(system_path)
[ "$after" = "$before" ] || fail "the PATH after the uninstall: '$after', before: '$before'"

# Without the PATH component: the PATH stays as it was, and the uninstaller leaves it so.
wine_run "$setup" /S /NOPATH
[ -f "$folder/pairview-cli.exe" ] || fail "/NOPATH: not installed"
! on_path || fail "/NOPATH: the install folder is on the PATH"
uninstall
after=$(system_path)
[ "$after" = "$before" ] || fail "/NOPATH: the PATH after the uninstall: '$after'"
echo "installed, ran and uninstalled pairview-setup.exe $version ($window)"

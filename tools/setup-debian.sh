#!/bin/sh
# Installs what building, running, testing and packaging Pairview needs on Debian 12 (the Windows
# build too: mingw-w64 in its posix thread flavour, wine to run the tests, nsis for the
# installer), then makes the Russian time locale available. Safe to run again: it only installs what is missing.
set -e

packages="build-essential cmake ninja-build pkg-config googletest libgtest-dev
  qt6-base-dev qt6-translations-l10n libgl-dev libglib2.0-dev shared-mime-info
  desktop-file-utils adwaita-icon-theme hicolor-icon-theme locales dbus dbus-x11
  xvfb xauth xdotool imagemagick xclip libx11-dev hyperfine
  appstream dpkg-dev file man-db groff-base bash-completion python3 util-linux libssl-dev clang-format
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 wine64 wine nsis
  lintian"

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# Dates and times are shown in the Russian locale's own form ("%c").
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "Generating the ru_RU.UTF-8 locale"
  $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi

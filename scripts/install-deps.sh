#!/usr/bin/env bash
# Installs everything Quorvo needs to build, run and test on Debian 12. Safe to run again.
set -euo pipefail

packages=(
  build-essential binutils cmake ninja-build ccache pkg-config git
  clang libclang-rt-dev lld
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-webengine-dev qt6-pdf-dev
  qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgl-dev libxkbcommon-dev
  libzip-dev zlib1g-dev libpcre2-dev libcurl4-openssl-dev libssl-dev libgmime-3.0-dev libsecret-1-dev
  ca-certificates openssl python3-aiosmtpd gnome-keyring dbus
  libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-res0-dev libxcb-xfixes0-dev libx11-dev libx11-xcb-dev
  xvfb xauth openbox trayer xclip xsel xdotool wmctrl x11-utils
  qt6-wayland libwayland-dev wayland-protocols sway wl-clipboard wtype libkf5globalaccel-bin
  xdg-utils libfile-mimeinfo-perl libglib2.0-bin file shared-mime-info
  desktop-file-utils appstream groff-base dpkg-dev lintian
  unzip zip python3 fonts-dejavu-core adwaita-icon-theme
  dbus-daemon dbus-bin dbus-session-bus-common tzdata acl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the program and its tests need; does nothing when all are there.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang-format clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libpulse-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev libxcb-shape0-dev
  libespeak-ng-dev libzip-dev libsndfile1-dev libpocketsphinx-dev libsphinxbase-dev libfontconfig-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev
  # run
  qt6-qpa-plugins libqt6multimedia6 espeak-ng-data pocketsphinx-en-us fonts-wine fonts-dejavu-core xdg-utils
  # end-to-end tests
  xvfb xauth openbox xcompmgr xdotool xclip x11-utils x11-apps x11-xserver-utils imagemagick
  pulseaudio pulseaudio-utils sox
  # bus tests: a private session bus, and the command-line bus tools
  dbus-daemon dbus-bin libglib2.0-bin
  # GNOME's window manager for its end-to-end tests (it runs with a private session bus); Qt's
  # Wayland platform, as every Plasma desktop has it, so the tests see the programs choose X11
  mutter qt6-wayland
  # KDE Plasma's window manager, for its end-to-end test (on Xvfb, with a private session bus)
  kwin-x11
  # the companion: libdbus for its notifications monitor, GIO for GNOME's setting, notify-send, X11
  # key symbols for its shortcuts
  libdbus-1-dev libglib2.0-dev libnotify-bin libxcb-keysyms1-dev
  # Xfce's window manager, for the move with Alt and the mouse (on Xvfb, with a private session bus)
  xfwm4
  # XWayland and KDE's Wayland compositor, for the end-to-end tests on headless Wayland sessions
  # (scripts/e2e-gnome-wayland.sh, e2e-kwin-wayland.sh; not run by make test)
  xwayland kwin-wayland
  # an XEmbed system tray for the companion's tray icon test (Debian 12 has no stalonetray)
  trayer
  # the Python examples of the automation guide
  python3 python3-gi gir1.2-glib-2.0
  # benchmark peers: speech-dispatcher with its espeak-ng module, and espeak-ng's own program
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # the speech module: speech-dispatcher's module folder (pkg-config), its Python client for marks
  libspeechd-dev python3-speechd
  # the listening benchmark's other voices: flite's, and festival's with two of its voices
  flite festival festvox-kallpc16k festvox-us-slt-hts
  # package checks
  desktop-file-utils appstream lintian dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null

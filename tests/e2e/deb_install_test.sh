#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built by CPack, checked by lintian, unpacked into a scratch root with
# dpkg -x; its desktop entry and metainfo pass their validators, and the program started from that
# root in an empty folder finds its own Merlin and shows him.
export QUENMOR=pending  # set below, once the package is unpacked
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_BUILD_DIR:?the build folder whose CPackConfig.cmake makes the package}"

packages="$E2E_WORK/packages" root="$E2E_WORK/root"
mkdir -p "$packages" "$root"
cpack -G DEB --config "$QUENMOR_BUILD_DIR/CPackConfig.cmake" -B "$packages" \
  >"$E2E_WORK/cpack.log" 2>&1 || { cat "$E2E_WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$packages"/quenmor_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

dpkg-deb -f "$deb" Depends | grep -q 'espeak-ng-data' || fail "the package does not depend on espeak-ng-data"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dpkg-shlibdeps found no Qt libraries"
dpkg-deb -f "$deb" Recommends | grep -q 'pocketsphinx-en-us' ||
  fail "the package does not recommend the recognizer's English model"

if command -v lintian >/dev/null 2>&1; then
  lintian --tag-display-limit 0 "$deb" >"$E2E_WORK/lintian.log" 2>&1
  sed 's/^/  lintian: /' "$E2E_WORK/lintian.log"
  grep -q '^E: ' "$E2E_WORK/lintian.log" && fail "lintian reports errors"
else
  echo "lintian is not installed; skipping it"
fi

dpkg -x "$deb" "$root" || fail "dpkg -x failed"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry is not valid"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "metainfo is not valid"
for size in 48x48 64x64 128x128 256x256 512x512; do
  icon="$root/usr/share/icons/hicolor/$size/apps/io.github.quenmor.Quenmor.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "$size" ] || fail "icon $size is missing or wrong"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/io.github.quenmor.Quenmor.svg" ] || fail "no SVG icon"
# The licence: machine-readable, GPL-3.0-or-later, pointing at Debian's copy of the text.
copyright="$root/usr/share/doc/quenmor/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright" ||
  fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0-or-later$' "$copyright" || fail "the copyright file names no GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point at GPL-3"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo names no project licence"
zcat "$root/usr/share/man/man1/quenmor.1.gz" | grep -q '^\.TH QUENMOR 1' || fail "no manual page"

# The session service, its activation file, quenmor-ctl with its manual page and completion, and
# the companion with its menu entry and manual page; no start-at-log-in entry of its own.
for file in usr/bin/quenmor-service usr/bin/quenmor-ctl \
  usr/share/dbus-1/services/io.github.quenmor.Quenmor.service \
  usr/share/man/man1/quenmor-ctl.1.gz usr/share/man/man1/quenmor-service.1.gz \
  usr/share/bash-completion/completions/quenmor-ctl \
  usr/share/doc/quenmor/automation.md \
  usr/bin/quenmor-companion usr/share/applications/io.github.quenmor.Companion.desktop \
  usr/share/man/man1/quenmor-companion.1.gz \
  usr/lib/speech-dispatcher-modules/sd_quenmor etc/speech-dispatcher/modules/quenmor.conf; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
[ ! -e "$root/etc/xdg/autostart/io.github.quenmor.Companion.desktop" ] ||
  fail "the package starts the companion at log-in by itself"
# The voice and listening modules, in the program's own folder beside the libraries, and what they
# link among the package's dependencies.
for module in quenmor-voice.so quenmor-listen.so; do
  [ -n "$(find "$root/usr/lib" -path '*/quenmor/'"$module" -type f)" ] || fail "the package lacks $module"
done
for library in libespeak-ng1 libsndfile1 libqt6multimedia6 libpocketsphinx3; do
  dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "the package does not depend on $library"
done
grep -qx 'Exec=/usr/bin/quenmor-service' "$root/usr/share/dbus-1/services/io.github.quenmor.Quenmor.service" ||
  fail "the activation file does not start /usr/bin/quenmor-service"
zcat "$root/usr/share/man/man1/quenmor-ctl.1.gz" | grep -q '^\.TH QUENMOR-CTL 1' || fail "no quenmor-ctl manual page"
bash -c "source '$root/usr/share/bash-completion/completions/quenmor-ctl' && complete -p quenmor-ctl" \
  >/dev/null || fail "the completion file does not complete quenmor-ctl"

# The installed client says a line through the installed service, started by a private bus.
source "$(dirname "$0")/../support/private_bus.sh"
start_private_bus "$root/usr/bin/quenmor-service" "$E2E_WORK/bus" || fail "no private bus"
trap 'stop_private_bus; e2e_cleanup' EXIT
(cd "$E2E_WORK" && timeout 120 "$root/usr/bin/quenmor-ctl" say "Installed.") ||
  fail "the installed quenmor-ctl could not say a line through the installed service"
stop_private_bus

# The installed tool checks the installed character with the same reader.
"$root/usr/bin/quenmor-character" check "$root/usr/share/quenmor/characters/Merlin.acs" \
  | grep -q '^name: Merlin$' || fail "quenmor-character does not accept the installed Merlin"
for name in Bramble Sprocket; do
  "$root/usr/bin/quenmor-character" check "$root/usr/share/quenmor/characters/$name.acs" \
    | grep -q "^name: $name\$" || fail "the package has no $name beside Merlin"
done

QUENMOR="$root/usr/bin/quenmor"
start_program
wait_for 60 window_id Quenmor || fail "the installed program's window never appeared"
wait_for 60 window_id Merlin || fail "the installed program did not show Merlin"
echo "installed $(basename "$deb") into a scratch root; Merlin appeared"

# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the program: `make deb` (cpack -G DEB in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenmor")
set(CPACK_PACKAGE_CONTACT "Ada Quenmor <ada@quenmor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated desktop character with speech and balloons")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quenmor shows an animated character on the desktop and drives it from a
window of fields and buttons: it loads a character file, shows and hides
the character, plays its animations, moves and resizes it, makes it speak
aloud through espeak-ng with a speech balloon, think in a thought balloon,
play sound files and answer commands from its pop-up menu.
.
The default character, Merlin, is drawn by the program's own generator.
The package also holds quenmor-character, which packs a folder of PNG
frames and a manifest into a character file, checks character files and
unpacks them.
.
quenmor-service offers the characters to every program on the session
bus (io.github.quenmor.Quenmor, started on demand), and quenmor-ctl makes
them speak, think, play and move from scripts. quenmor-companion keeps
one character of the user's on the desktop, with a tray icon, and lends
it to every program.
.
sd_quenmor, an output module of speech-dispatcher, makes the programs
that speak through it (screen readers, spd-say, browsers) speak through
the character: `spd-say -o quenmor "Hello"`.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenmor.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the voices, and Qt's X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, qt6-qpa-plugins")
# The window's original faces, and the English model without which the character cannot listen.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, pocketsphinx-en-us")
# The speech module is of use only with speech-dispatcher.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
# The speech module's configuration is the administrator's to change: kept through upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/etc/speech-dispatcher/modules/quenmor.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
# Directories Debian already owns stay root-owned and 0755 in the archive.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)

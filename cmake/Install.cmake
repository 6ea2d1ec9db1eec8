# SPDX-License-Identifier: GPL-3.0-or-later
# Installation with the GNU install directories (relative destinations, so the installed tree can
# be moved) and the Debian package built from it by CPack (`make deb`).
include(GNUInstallDirs)

set(QUENMOR_APP_ID io.github.quenmor.Quenmor)
set(QUENMOR_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/quenmor)

# The installed program finds its characters relative to its own folder.
file(RELATIVE_PATH quenmor_characters_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quenmor/characters)
target_compile_definitions(quenmor_engine_file PRIVATE
  QUENMOR_CHARACTERS_FROM_PROGRAM_DIR="${quenmor_characters_from_bin}")

# The programs load their voice and listening modules from a folder of their own beside the
# libraries, found from the program's folder too.
set(QUENMOR_MODULES_SUBDIR ${CMAKE_INSTALL_LIBDIR}/quenmor)
file(RELATIVE_PATH quenmor_modules_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUENMOR_MODULES_SUBDIR})
target_compile_definitions(quenmor_engine_modules PRIVATE
  QUENMOR_MODULES_FROM_PROGRAM_DIR="${quenmor_modules_from_bin}")
install(TARGETS quenmor_voice_module quenmor_listen_module
  LIBRARY DESTINATION ${QUENMOR_MODULES_SUBDIR})

install(TARGETS quenmor quenmor-service quenmor-character quenmor-ctl quenmor-companion
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The session bus starts the installed service on the first call. The activation file names the
# program by its full path, known only when installing (the package installs to /usr, `cmake
# --install --prefix DIR` anywhere).
install(CODE "
  set(QUENMOR_SERVICE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quenmor-service\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${QUENMOR_APP_ID}.service.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${QUENMOR_APP_ID}.service\"
    @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${QUENMOR_APP_ID}.service\")
")

install(FILES ${QUENMOR_BUILD_CHARACTERS_DIR}/Merlin.acs ${QUENMOR_BUILD_CHARACTERS_DIR}/Bramble.acs
              ${QUENMOR_BUILD_CHARACTERS_DIR}/Sprocket.acs
        DESTINATION ${QUENMOR_DATA_SUBDIR}/characters)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/${QUENMOR_APP_ID}.desktop ${packaging}/io.github.quenmor.Companion.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${QUENMOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the Debian changelog, compressed as Debian wants them (no time stamp in gzip).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_dir ${CMAKE_BINARY_DIR}/packaging)
set(compressed_files)
foreach(source quenmor.1 quenmor-character.1 quenmor-ctl.1 quenmor-service.1 quenmor-companion.1
               changelog.Debian)
  set(output ${compressed_dir}/${source}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${packaging}/${source} > ${output}
    DEPENDS ${packaging}/${source}
    COMMENT "Compressing ${source}")
  list(APPEND compressed_files ${output})
endforeach()
add_custom_target(quenmor_packaging_files ALL DEPENDS ${compressed_files})
install(FILES ${compressed_dir}/quenmor.1.gz ${compressed_dir}/quenmor-character.1.gz
        ${compressed_dir}/quenmor-ctl.1.gz ${compressed_dir}/quenmor-service.1.gz
        ${compressed_dir}/quenmor-companion.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/changelog.Debian.gz ${packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# quenmor-ctl's bash completion, and the automation guide with its runnable examples.
install(FILES ${packaging}/quenmor-ctl.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quenmor-ctl)
install(FILES ${PROJECT_SOURCE_DIR}/docs/automation.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/say_when_done.py
        ${PROJECT_SOURCE_DIR}/docs/examples/answer_menu_command.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# speech-dispatcher's output module, in speech-dispatcher's module folder (relative to the prefix,
# as its pkg-config file gives it; Debian's when that file is missing), where speech-dispatcher
# finds it by itself beside its other modules, and its configuration among theirs.
pkg_get_variable(speechd_module_bin_dir speech-dispatcher modulebindir)
pkg_get_variable(speechd_prefix speech-dispatcher prefix)
if(speechd_module_bin_dir AND speechd_prefix)
  file(RELATIVE_PATH speechd_module_subdir ${speechd_prefix} ${speechd_module_bin_dir})
else()
  set(speechd_module_subdir lib/speech-dispatcher-modules)
endif()
set(QUENMOR_SPEECHD_MODULE_SUBDIR ${speechd_module_subdir} CACHE STRING
  "where sd_quenmor goes, relative to the prefix")
install(TARGETS sd_quenmor RUNTIME DESTINATION ${QUENMOR_SPEECHD_MODULE_SUBDIR})
# speech-dispatcher reads /etc/speech-dispatcher/modules: the configuration goes there when the
# prefix is /usr (the package), and below the prefix for any other, so that `cmake --install
# --prefix DIR` still writes nothing outside DIR.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(speechd_conf_dir /etc/speech-dispatcher/modules)
  else()
    set(speechd_conf_dir \"\${CMAKE_INSTALL_PREFIX}/etc/speech-dispatcher/modules\")
  endif()
  file(INSTALL \"${packaging}/quenmor.conf\" DESTINATION \"\${speechd_conf_dir}\")
")

# The icon in the hicolor theme: PNG sizes and a scalable SVG.
install(DIRECTORY ${QUENMOR_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

include(${packaging}/package.cmake)

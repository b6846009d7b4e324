# Read by cpack: the Debian packages put the executable in /usr/games, as only the package preset
# installs it.
if(NOT CPACK_DUNEBOLT_INSTALL_BINDIR STREQUAL "games")
  message(FATAL_ERROR "The Debian packages are made by scripts/build-packages.sh (the package preset, "
                      "executable in games/), not from a build that installs it in "
                      "${CPACK_DUNEBOLT_INSTALL_BINDIR}/")
endif()

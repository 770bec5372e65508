# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages: `cpack -G DEB` in a build folder (./package wraps it)
# makes cruiseconf_<version>_amd64.deb (the window, its desktop files) and
# cruiseconf-cli_<version>_amd64.deb (the command-line tool alone). Each
# component's description: its first line is the synopsis. No package-wide
# summary is set, since CPack would put it in front of both.
set(CPACK_PACKAGE_NAME cruiseconf)
set(CPACK_PACKAGE_VENDOR "The cruiseconf developers")
set(CPACK_PACKAGE_CONTACT "The cruiseconf developers <cruiseconf@users.noreply.github.com>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(CRUISE_GUI)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME cruiseconf)
set(CPACK_DEBIAN_GUI_DESCRIPTION "Configurator for a car cruise-control unit
Reads a cruise-control unit's memory image from an Intel HEX file, shows it
byte by byte, presents the unit's thirteen setting bytes as labelled fields,
shows the length and two CRC-16 values of a selection, and writes the image
back as Intel HEX. Opens *.hex, *.ihx and *.ihex files from the desktop.")
# The window's layout is measured in Liberation Sans; Russian texts of Qt's
# own dialogs come from its translations; a platform theme gives the
# desktop's own file dialogs.
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-translations-l10n, cruiseconf-cli (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GUI_PACKAGE_SUGGESTS "qt6-gtk-platformtheme | qt6-xdgdesktopportal-platformtheme")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME cruiseconf-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "Command-line tool for cruise-control memory images
Reads, checks and converts a cruise-control unit's memory images (Intel HEX
or raw binary) and shows and changes their settings as the cruiseconf window
does, for scripts and machines without a display.")

include(CPack)
cpack_add_component(gui DISPLAY_NAME "Window")
cpack_add_component(cli DISPLAY_NAME "Command-line tool")

# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: telmaro_<version>_<arch>.deb. The libraries the program links
# are found by dpkg-shlibdeps; Depends adds what Qt loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telmaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Modbus RTU master with an operator display")
# Each line becomes a line of the control file's Description, indented by one
# space (an empty one separates paragraphs): Debian wants them shorter than 80
# columns.
set(CPACK_PACKAGE_DESCRIPTION
    "TELMARO polls up to 16 registers of devices on an RS-485 bus through a\n\
USB-RS485 converter and shows their values in large fields, a live chart, a\n\
CSV recording, a frame monitor and a visualisation window.\n\
\n\
With the bus simulator that comes with it, telmaro-bussim, the command\n\
telmaro --demo shows the program at work without a bus.")
# The cache variable TELMARO_MAINTAINER (CMakeLists.txt); a cache entry of
# CPACK_PACKAGE_CONTACT left by an older build folder is shadowed here.
set(CPACK_PACKAGE_CONTACT "${TELMARO_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11/Wayland platform plugins, the picture format plugins for
# backgrounds, Qt's own translations of its dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TELMARO_HOMEPAGE})
include(CPack)

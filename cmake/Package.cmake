# `make package`: telmaro_<version>_<arch>.deb. The libraries the program links
# are found by dpkg-shlibdeps; Depends adds what Qt loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telmaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Modbus RTU master with an operator display")
set(CPACK_PACKAGE_DESCRIPTION
    "TELMARO polls up to 16 registers of devices on an RS-485 bus through a USB-RS485\n\
converter and shows their values in large fields, a live chart, a CSV recording,\n\
a frame monitor and a visualisation window.")
set(CPACK_PACKAGE_CONTACT "TELMARO developers <telmaro@localhost>" CACHE STRING
    "Maintainer field of the package")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11/Wayland platform plugins, the picture format plugins for
# backgrounds, Qt's own translations of its dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TELMARO_HOMEPAGE})
include(CPack)
